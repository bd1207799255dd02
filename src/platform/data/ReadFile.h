// The one whole-file reader: a file's bytes as text, or nothing when it cannot be read. Callers say what
// the failure means for them (a scene that is missing, a settings file that must not be quoted, ...).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kolibri {

std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace kolibri
