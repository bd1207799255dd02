// A mkdtemp folder per test: its name cannot collide with another test's, even across processes.
#include "support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kolibri::test {

// Ties a folder on disk to the lifetime of one object: the constructor creates it and the
// destructor deletes the whole tree. Write, Read and CopyFrom work on paths joined to that folder.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolibri-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempDir::~TempDir() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, const std::string& text) const {
    const auto file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open also leaves the stream in a failed state, so this check covers it too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string TempDir::Read(const std::filesystem::path& relative) const {
    const auto file = path / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void TempDir::CopyFrom(const std::filesystem::path& source) const {
    // The folder already exists, so a source directory's contents merge into it: files of the same
    // name are replaced, others stay.
    std::filesystem::copy(
        source, path,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kolibri::test
