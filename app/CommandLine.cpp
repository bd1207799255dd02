/*
 * Turns the program's arguments into one checked CommandLine value or stops with a UsageError at
 * the first thing it cannot accept. Parse walks the arguments once from left to right, hands
 * numbers to range-checking helpers, and tries server addresses, ad policies and overrides on
 * their own parsers, so a bad one fails before a session is built. Rules that span several options
 * wait until the loop has ended, because options may come in any order. FrameLimit then reduces
 * the two ways of giving a length to one frame count, which the screenshot rules here use as well.
 */
#include "CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "platform/adsdk/AdPolicy.h"
#include "platform/app/FieldOverride.h"
#include "platform/core/EngineDefaults.h"
#include "platform/net/DeploymentSettings.h"

namespace kolibri {

namespace {
// The day's limit expressed in frames, about 5,184,000 at 1/60 s each, so that --frames and
// --seconds are bounded by the same length of play.
constexpr long MAX_RUN_FRAMES = static_cast<long>(CommandLine::MAX_RUN_SECONDS / STEP_SECONDS);

// Marked noreturn because callers rely on it to end their checks: after a Refuse the value at hand
// is known to be acceptable.
[[noreturn]] void Refuse(const std::string& message) {
    throw UsageError(message);
}

// Reads the whole text as one number. from_chars skips no spaces and takes no leading plus sign,
// so " 5" and "+5" are refused, as is an empty text.
template <class T>
T Number(std::string_view option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Tested before the general failure below, which would otherwise call a number with too many
    // digits "not a number".
    if (ec == std::errc::result_out_of_range) Refuse(std::string(option) + ": out of range: " + text);
    // Success alone is not enough: for "12x" from_chars yields 12 and stops at the x, so ptr
    // differs from end and the text is refused.
    if (ec != std::errc() || ptr != end) Refuse(std::string(option) + ": not a number: " + text);
    return value;
}

// Accepts 0 up to the day's limit. Reading into a signed type lets "-5" through as a number, so it
// gets the message about negatives.
long FrameCount(std::string_view option, const std::string& text) {
    const long frames = Number<long>(option, text);
    if (frames < 0) Refuse(std::string(option) + " must not be negative: " + text);
    if (frames > MAX_RUN_FRAMES)
        Refuse(std::string(option) + ": " + text + " frames is more than a day of play (" +
               std::to_string(MAX_RUN_FRAMES) + ")");
    return frames;
}

double Seconds(std::string_view option, const std::string& text) {
    const double seconds = Number<double>(option, text);
    // from_chars reads "inf" and "nan" as doubles. A NaN compares false with everything, so it
    // would slip past both range checks below.
    if (!std::isfinite(seconds)) Refuse(std::string(option) + ": not a finite number: " + text);
    if (seconds < 0) Refuse(std::string(option) + " must not be negative: " + text);
    if (seconds > CommandLine::MAX_RUN_SECONDS)
        Refuse(std::string(option) + ": " + text + " s is more than a day of play (" +
               std::to_string(static_cast<long>(CommandLine::MAX_RUN_SECONDS)) + " s)");
    return seconds;
}

// The whole unsigned 64-bit range is valid, zero included; one more than its maximum is reported
// by Number as out of range.
std::uint64_t Seed(std::string_view option, const std::string& text) {
    // from_chars reads no sign into an unsigned number; a minus gets its own answer.
    if (!text.empty() && text.front() == '-')
        Refuse(std::string(option) + " must not be negative: " + text + " (seeds are 0 to " +
               std::to_string(UINT64_MAX) + ")");
    return Number<std::uint64_t>(option, text);
}

// What the options ask for together, checked once they are all read.
void CheckTogether(const CommandLine& c) {
    if (c.record && c.headless)
        Refuse("--record records a window's session; headless runs repeat from their input");
    // Everything below concerns the screenshot only, so a rule about other options belongs above
    // this return.
    if (!c.screenshot) return;
    const std::string& file = *c.screenshot;
    if (c.headless) Refuse("--screenshot needs a window; it cannot be taken with --headless");
    if (!c.FrameLimit())
        Refuse("--screenshot needs --frames or --seconds: it captures the last frame of the run");
    // A zero count can also come from --seconds: 0.005 s is 0.3 of a frame and rounds down to
    // none, leaving no last frame to capture.
    if (*c.FrameLimit() == 0) Refuse("--screenshot needs a run of at least one frame");
    // A bare name such as "shot.png" has an empty parent path; making it absolute first yields the
    // current folder.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as no folder instead of
    // throwing a filesystem error that is not a UsageError.
    if (!std::filesystem::is_directory(folder, error))
        Refuse("--screenshot " + file + ": no folder " + folder.string() + " to write it in");
    if (std::filesystem::is_directory(file, error)) Refuse("--screenshot " + file + ": is a folder");
    std::string extension = std::filesystem::path(file).extension().string();
    // Lets "SHOT.PNG" pass. The cast to unsigned char matters because tolower is undefined for
    // negative values, which a plain char may hold.
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (!extension.empty() && extension != ".png")
        Refuse("--screenshot " + file + ": the picture is written as PNG; give the file a .png name");
}
}  // namespace

std::optional<long> CommandLine::FrameLimit() const {
    if (frames) return *frames;
    // Rounds to the nearest frame: 1.5 s gives 90, and 0.01 s, 0.6 of a frame, gives 1. When both
    // options are given, --frames wins.
    if (seconds) return static_cast<long>(*seconds / STEP_SECONDS + 0.5);
    return std::nullopt;
}

// Written by hand, independently of Parse, so an option added there needs its line here too. The
// ad policy help comes last, where the --ads line points.
std::string CommandLine::Usage() {
    return std::string("usage: kolibri [options]\n") +
           "       kolibri bench\n"
           "  --headless              run without a window, exactly 1/60 s per frame\n"
           "  --scene NAME            start in this scene (one of the build list) instead of build index 0\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S seconds of unscaled time (at most a day)\n"
           "  --seed N                seed of the game's random generator, 0 or more (default 1)\n"
           "  --data DIR              settings and deployment files (default: the user's data folder)\n"
           "  --server URL            backend base URL instead of the deployment setting\n"
           "  --ads POLICY            what the sandbox ad networks do (see below)\n"
           "  --input FILE            timed input events (see below), or a recording to replay headless\n"
           "  --record FILE           write the window's input and frame times, for --headless --input FILE\n"
           "  --autoplay              a bot plays the player's side through pointer events\n"
           "  --set PATH.Comp.field=V override a field of the component Comp on the object at PATH\n"
           "  --set @Comp.field=V     ... on the first object that has a Comp\n"
           "  --set @Type.Comp.field=V ... on the first object that has a Type (V is JSON or plain text;\n"
           "                          a target no scene of the run has is an error at the end of the run)\n"
           "  --screenshot FILE       write a PNG of the last frame (needs a window and --frames/--seconds)\n"
           "  --trace FILE|-          write the trace as JSON lines (- for standard output)\n"
           "  --assets DIR            asset folder (default: share/kolibri/assets beside the program's "
           "folder)\n"
           "  --gles                  draw on an OpenGL ES 3.0 context instead of desktop OpenGL 3.3\n"
           "  --version               print the version and the source revision it was built from\n"
           "Headless runs without --frames or --seconds stop once the first scene hands over to another,\n"
           "and fail when it has not within ten minutes of game time.\n"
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

// A repeated option overwrites its earlier value, except --set, whose values accumulate in the
// order given.
CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i onto it, so the loop continues after it; call it
        // once per option. For "--frames 90 --gles" it returns "90" and the loop goes on at
        // --gles. A single dash is let through, which "--trace -" needs.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Refuse(std::string(arg) + " needs a value");
            // An option left without its value would take the next option for it ("--frames --data D").
            if (const std::string_view next = argv[i + 1]; next.starts_with("--"))
                Refuse(std::string(arg) + " needs a value, not the option " + std::string(next));
            return argv[++i];
        };
        // Recognised only as the first argument; later on, the word falls through to the unknown
        // options. Options after it are still read.
        if (arg == "bench" && i == 1) {
            c.bench = true;
        } else if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--version") {
            c.version = true;
        } else if (arg == "--gles") {
            c.gles = true;
        } else if (arg == "--headless") {
            c.headless = true;
        } else if (arg == "--autoplay") {
            c.autoplay = true;
        } else if (arg == "--scene") {
            c.scene = value();
        } else if (arg == "--frames") {
            c.frames = FrameCount(arg, value());
        } else if (arg == "--seconds") {
            c.seconds = Seconds(arg, value());
        } else if (arg == "--seed") {
            c.seed = Seed(arg, value());
        } else if (arg == "--data") {
            c.dataDir = value();
        } else if (arg == "--server") {
            c.server = value();
            if (!net::DeploymentSettings::IsServerUrl(*c.server))
                Refuse("--server " + *c.server +
                       ": not an https URL ending in \"/\" (such as "
                       "https://127.0.0.1:PORT/api/)");
        } else if (arg == "--ads") {
            c.ads = value();
            try {
                (void)adsdk::ParseAdPolicy(*c.ads);  // a bad policy is an error before anything starts
            } catch (const std::invalid_argument& e) {
                // Rethrown as a UsageError, so that a bad policy is reported like other command
                // line mistakes.
                Refuse(std::string("--ads: ") + e.what());
            }
        } else if (arg == "--input") {
            c.input = value();
        } else if (arg == "--record") {
            c.record = value();
        } else if (arg == "--set") {
            // The text itself is kept and parsed again by the session; here parsing only proves
            // its form. Whether the component exists can be checked only against the engine's
            // registry.
            c.sets.push_back(value());
            try {
                (void)FieldOverride::Parse(c.sets.back());
            } catch (const std::invalid_argument& e) {
                Refuse(e.what());
            }
        } else if (arg == "--screenshot") {
            c.screenshot = value();
        } else if (arg == "--trace") {
            c.trace = value();
        } else if (arg == "--assets") {
            c.assets = value();
        } else {
            // Also catches stray words, since apart from a leading "bench" no argument stands
            // without an option.
            Refuse("unknown option: " + std::string(arg));
        }
    }
    CheckTogether(c);
    return c;
}

}  // namespace kolibri
