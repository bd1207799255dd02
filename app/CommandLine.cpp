#include "CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "platform/adsdk/AdPolicy.h"

namespace kolibri {

namespace {
template <class T>
T Number(std::string_view option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw std::invalid_argument(std::string(option) + ": not a number: " + text);
    return value;
}
}  // namespace

std::string CommandLine::Usage() {
    return std::string("usage: kolibri [options]\n") +
           "       kolibri bench\n"
           "  --headless              run without a window, exactly 1/60 s per frame\n"
           "  --scene NAME            start in this scene instead of build index 0\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S seconds of unscaled time\n"
           "  --seed N                seed of the game's random generator (default 1)\n"
           "  --data DIR              settings and deployment files (default: the user's data folder)\n"
           "  --server URL            backend base URL instead of the deployment setting\n"
           "  --ads POLICY            what the sandbox ad networks do (see below)\n"
           "  --input FILE            timed input events (see below), or a recording to replay headless\n"
           "  --record FILE           write the window's input and frame times, for --headless --input FILE\n"
           "  --autoplay              a bot plays the player's side through pointer events\n"
           "  --set O.Comp.field=V    override a component field (O is a path or @Type)\n"
           "  --screenshot FILE       write a PNG of the last frame\n"
           "  --trace FILE|-          write the trace as JSON lines (- for standard output)\n"
           "  --assets DIR            asset folder (default: the built-in one)\n"
           "Headless runs without --frames or --seconds stop once the first scene hands over to another.\n"
           "Input file lines, TIME in seconds since start (# starts a comment):\n"
           "  TIME pointer down|move|up X Y    X, Y as fractions of the screen, origin top left\n"
           "  TIME finger down|move|up ID X Y  a touch; the first finger is the primary pointer\n"
           "  TIME back | backspace | submit   the back key; keys of the focused text field\n"
           "  TIME text \"TEXT\"                 typed text (\\\" \\\\ \\xHH escapes)\n"
           "  TIME pause | resume              the app goes to the background and comes back\n"
           "  TIME focus on|off                the window gains or loses the focus\n"
           "  TIME click PATH | send PATH METHOD [ARG]   a button, a message (PATH or @Type)\n"
           "  TIME frame DT                    (recordings) one frame of DT seconds\n" +
           adsdk::AdPolicyHelp();
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "bench" && i == 1) {
            c.bench = true;
        } else if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--headless") {
            c.headless = true;
        } else if (arg == "--autoplay") {
            c.autoplay = true;
        } else if (arg == "--scene") {
            c.scene = value();
        } else if (arg == "--frames") {
            c.frames = Number<long>(arg, value());
            if (*c.frames < 0) throw std::invalid_argument("--frames must not be negative");
        } else if (arg == "--seconds") {
            c.seconds = Number<double>(arg, value());
            if (*c.seconds < 0) throw std::invalid_argument("--seconds must not be negative");
        } else if (arg == "--seed") {
            c.seed = Number<std::uint64_t>(arg, value());
        } else if (arg == "--data") {
            c.dataDir = value();
        } else if (arg == "--server") {
            c.server = value();
        } else if (arg == "--ads") {
            c.ads = value();
            (void)adsdk::ParseAdPolicy(*c.ads);  // a bad policy is an error before anything starts
        } else if (arg == "--input") {
            c.input = value();
        } else if (arg == "--record") {
            c.record = value();
        } else if (arg == "--set") {
            c.sets.push_back(value());
        } else if (arg == "--screenshot") {
            c.screenshot = value();
        } else if (arg == "--trace") {
            c.trace = value();
        } else if (arg == "--assets") {
            c.assets = value();
        } else {
            throw std::invalid_argument("unknown option: " + std::string(arg));
        }
    }
    if (c.record && c.headless)
        throw std::invalid_argument(
            "--record records a window's session; headless runs repeat from their input");
    return c;
}

}  // namespace kolibri
