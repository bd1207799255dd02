#include "platform/data/ReadFile.h"

#include <fstream>
#include <iterator>

namespace kolibri {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    // A folder opens like a file on Linux and then reads as empty; it is not a file we can read.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace kolibri
