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
    // One read of the size the file has now; a character at a time cost more than parsing it.
    std::string text;
    in.seekg(0, std::ios::end);
    if (const std::streamoff size = in.tellg(); size > 0 && in.seekg(0)) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        in.clear();
        in.seekg(0);
    }
    // Whatever the file gained meanwhile, and files that do not know their size (pipes, /proc).
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace kolibri
