// The `kolibri` command's options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolibri {

struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool bench = false;
    bool help = false;
    bool version = false;
    bool gles = false;  // an OpenGL ES 3.0 context, as phones have, instead of desktop GL 3.3 core
    std::optional<std::string> scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::optional<std::string> server;
    std::optional<std::string> ads;
    std::optional<std::string> input;
    std::vector<std::string> sets;
    std::optional<std::string> screenshot;
    std::optional<std::string> trace;
    std::optional<std::string> assets;

    // Throws std::invalid_argument with a message for anything it cannot read.
    static CommandLine Parse(int argc, char** argv);
    static std::string Usage();
};

}  // namespace kolibri
