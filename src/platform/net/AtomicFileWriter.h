// Writes a whole file in one step: the new contents appear under the final name only
// once completely written, and private files never exist with wider permissions.
#pragma once

#include <filesystem>
#include <string_view>

namespace kolibri::net {

enum class FileAccess {
    OWNER_ONLY,     // 0600: keys and settings holding secrets
    WORLD_READABLE  // 0644: certificates and other public data
};

// Throws std::system_error naming the file when any step fails.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, FileAccess access);

}  // namespace kolibri::net
