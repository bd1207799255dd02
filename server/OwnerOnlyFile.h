// Writes files that hold secrets or private keys so that only their owner can read them.
#pragma once

#include <filesystem>
#include <string_view>

namespace kolibri::devbackend {

// Creates or replaces file with content; the permissions are narrowed before any content is written.
// Throws std::runtime_error when the file cannot be written.
void WriteOwnerOnlyFile(const std::filesystem::path& file, std::string_view content);

// Same, for files that may be public (certificates, port files); replaces the file in one step.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace kolibri::devbackend
