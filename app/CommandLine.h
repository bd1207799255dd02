// The `kolibri` command's options.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolibri {

// An option the command cannot act on: one line that says why, printed before "see --help".
class UsageError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

struct CommandLine {
    // A run longer than a day of play is a typing slip, not a test.
    static constexpr double MAX_RUN_SECONDS = 24.0 * 60 * 60;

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
    std::optional<std::string> record;
    std::vector<std::string> sets;
    std::optional<std::string> screenshot;
    std::optional<std::string> trace;
    std::optional<std::string> assets;

    // Throws UsageError with a one-line message for anything it cannot read or act on.
    static CommandLine Parse(int argc, char** argv);
    static std::string Usage();

    // Frames the run steps: --frames, or --seconds in whole frames; none when neither is given.
    std::optional<long> FrameLimit() const;
    // A window run whose frames a script sets (a frame count, a duration, a screenshot, an input file).
    bool Scripted() const { return frames || seconds || screenshot || input; }
    // Runs that step fixed 1/60 s frames and repeat for a seed and an input file: headless ones, and
    // scripted window runs unless they record a session, whose point is the real frame times.
    bool Repeats() const { return headless || (Scripted() && !record); }
};

}  // namespace kolibri
