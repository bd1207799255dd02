// Linked shader programs kept between runs as the driver's own binaries, so that a later start links each
// from its file instead of compiling GLSL. Besides the compile time, a software rasteriser builds its GLSL
// compiler's built-in functions (megabytes) on the first compile and keeps them for the rest of the run.
// A binary serves only the driver and the sources it was made from: each file holds that key, and is used
// only when the key matches and the driver accepts it; anything else is compiled again and written anew.
// Best effort: a folder that cannot be written only means compiling next time too. Needs the current
// context for every call.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/render/GlObject.h"

namespace kolibri::render {

class ProgramCache {
  public:
    // Binaries kept at most: enough for every program a build uses, so that those of earlier builds and
    // drivers, which nothing reads again, go instead of piling up.
    static constexpr std::size_t KEPT_FILES = 64;

    // An empty folder keeps nothing. The folder is made when the first program is stored. Past `keep`
    // files, the least recently used go.
    explicit ProgramCache(std::filesystem::path folder, std::size_t keep = KEPT_FILES);

    // What a binary is made from: the driver, and both stages' sources as they are compiled.
    std::string Key(std::string_view vertex, std::string_view fragment) const;
    // The program linked from the kept binary of `key`; none when there is no such binary, or the driver
    // refuses it.
    std::optional<GlProgramName> Load(const std::string& key);
    // Whether programs to be stored must be linked retrievable; then Store can be called on them.
    bool Keeps() const { return supported_; }
    void Store(const std::string& key, GlName program);

    struct Stats {
        int loaded = 0;  // programs linked from a kept binary
        int stored = 0;  // binaries written
    };
    const Stats& Counts() const { return stats_; }

  private:
    std::filesystem::path File(const std::string& key) const;
    void KeepMostRecent() const;

    std::filesystem::path folder_;
    std::size_t keep_;
    std::string driver_;
    bool supported_ = false;
    Stats stats_;
};

}  // namespace kolibri::render
