// A private temporary directory for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>

#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"

namespace kolibri::devbackend::testing {

class TempDir {
  public:
    TempDir()
        : path(std::filesystem::temp_directory_path() /
               ("kolibri-test-" + crypto::HexEncode(crypto::RandomBytes(8)))) {
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path / name; }

    const std::filesystem::path path;
};

}  // namespace kolibri::devbackend::testing
