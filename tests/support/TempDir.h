// A fresh folder under the system's temporary directory for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace kolibri::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path / relative; }

    // Writes text to a file below the folder, creating folders on the way; returns the full path.
    std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const;
    // The whole content of a file below the folder; throws when it cannot be read.
    std::string Read(const std::filesystem::path& relative) const;
    // Copies everything below `source` into the folder, for a variant of a real tree such as the assets.
    void CopyFrom(const std::filesystem::path& source) const;

  private:
    std::filesystem::path path;
};

}  // namespace kolibri::test
