// Scratch folders and files for the benchmarks that run the engine on a folder of their own (the backend,
// the ad layer): one copy of these helpers for every benchmark file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace kolibri::bench {

// A new empty folder under the system's temporary folder.
inline std::filesystem::path MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolibri-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    return pattern;
}

// Writes the text to the file, creating its folders.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace kolibri::bench
