#include "WindowRun.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "Session.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/GameScreen.h"
#include "platform/host/audio/GameAudio.h"
#include "platform/host/window/Desktop.h"

namespace kolibri {

namespace {
constexpr double MAX_FRAME_TIME = 0.1;  // a long stall is not replayed as one huge step
// A screenshot needs only its last frames drawn: the ones before are stepped, not drawn (a picture drawn
// into a texture is brought up to date when it is next shown), and a few drawn frames let the UI settle.
constexpr long SCREENSHOT_DRAWN_FRAMES = 3;
constexpr int BACKGROUND_WAKE_MS = 100;  // how often a loop in the background looks at the clock

class DesktopApp : public AppServices {
  public:
    void OpenUrl(const std::string& url) override {
        std::string reason;
        if (!app::OpenUrl(url, reason)) std::cerr << "kolibri: cannot open " << url << ": " << reason << "\n";
    }
    void Quit() override { quit = true; }
    bool quit = false;
    bool shotFailed = false;
};

// Figures of a scripted windowed run, printed at its end: time to the first presented frame, frame rate,
// CPU per frame, draw calls, peak memory.
struct FrameStats {
    std::chrono::steady_clock::time_point firstAt;
    double firstMs = 0.0;
    long presented = 0;
    int drawCalls = 0;
    double cpuAtFirst = 0.0;

    static double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
    void Presented(std::chrono::steady_clock::time_point started, int calls) {
        if (presented++ == 0) {
            firstAt = std::chrono::steady_clock::now();
            firstMs = std::chrono::duration<double, std::milli>(firstAt - started).count();
            cpuAtFirst = CpuSeconds();
        }
        drawCalls = calls;
    }
    void Print(std::ostream& out) const {
        if (presented < 2) return;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstAt).count();
        const double frames = static_cast<double>(presented - 1);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        out << "kolibri: first frame after " << firstMs << " ms; " << frames / wall << " frames/s; "
            << (CpuSeconds() - cpuAtFirst) * 1000.0 / frames << " ms CPU per frame; " << drawCalls
            << " draw calls; peak RSS " << usage.ru_maxrss << " KiB\n";
    }
};

// With KOLIBRI_STARTUP_TIMES set, the steps to the first presented frame, each with its own time, printed
// once that frame is up: where start-up time goes, on the machine it runs on.
class StartupTimes {
  public:
    explicit StartupTimes(std::chrono::steady_clock::time_point started)
        : enabled(std::getenv("KOLIBRI_STARTUP_TIMES") != nullptr), started(started), last(started) {}
    void Step(const char* name) {
        if (!enabled || printed) return;
        const auto now = std::chrono::steady_clock::now();
        line += std::string(line.empty() ? "" : ", ") + name + " " +
                std::to_string(std::lround(std::chrono::duration<double, std::milli>(now - last).count())) +
                " ms";
        last = now;
    }
    void Print(std::ostream& out) {
        if (!enabled || printed) return;
        printed = true;
        const double total = std::chrono::duration<double, std::milli>(last - started).count();
        out << "kolibri: start-up: " << line << "; first frame " << std::lround(total)
            << " ms after the process started\n";
    }

  private:
    bool enabled;
    bool printed = false;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point last;
    std::string line;
};

}  // namespace

int RunWindow(const CommandLine& options, std::chrono::steady_clock::time_point started) {
    // Scripted runs keep the game's own window size, so that a screenshot holds the game's pixels; those
    // that repeat step fixed 1/60 s frames like headless ones.
    const bool scripted = options.Scripted();
    const bool fixedStep = options.Repeats();
    StartupTimes startup(started);
    startup.Step("loading and command line");
    std::unique_ptr<GameScreen> screen;
    try {
        app::WindowDesc desc;
        desc.vsync = !options.frames && !options.seconds;
        desc.fitDisplay = !scripted;
        desc.gles = options.gles;
        const std::filesystem::path cache = app::CacheFolder();
        screen = std::make_unique<GameScreen>(desc, DESIGN_SIZE, cache.empty() ? cache : cache / "programs");
        startup.Step("window, GL context and fonts");
    } catch (const app::WindowError& e) {
        std::cerr << "kolibri: " << e.what() << "; --headless runs the game without a window\n";
        return 1;
    }
    DesktopApp desktop;
    Session session(options, &desktop);
    startup.Step("engine, store and backend");
    if (session.Script().Recorded()) {
        std::cerr << "kolibri: " << *options.input << " is a recording: replay it with --headless\n";
        return 1;
    }
    Engine& engine = session.GetEngine();
    engine.GetInput().SetScreenSize(DESIGN_SIZE);
    engine.SetDrawn(true);  // from the first frame, also those a screenshot run steps without drawing

    GameAudio audio(AssetDir(options) / "sounds" / "clips.json");
    engine.SetAudio(&audio);

    // A scripted run's focus and background changes are its script's: the host's would land at another frame
    // each run (a held pointer lets go on a focus loss).
    screen->SetScriptedAppState(fixedStep);
    // A run that plays a script or stops by itself takes its script's input alone: a mouse passing over the
    // window would change what it plays. One that records is a player's session (and does not repeat).
    screen->SetScriptedInput(fixedStep);
    // A player closes full-screen ads; scripted runs leave it to the ad policy, as headless ones do.
    session.Ads().SetInteractive(!fixedStep);
    const long frames = options.frames ? *options.frames : fixedStep ? options.FrameLimit().value_or(-1) : -1;
    const double seconds = options.seconds && !fixedStep ? *options.seconds : INFINITY;
    session.Begin();
    startup.Step("scene");
    auto last = std::chrono::steady_clock::now();
    FrameStats stats;
    bool open = true;
    bool shotFailed = false;
    std::vector<InputEvent> events;
    for (long frame = 0; open && !desktop.quit && !session.Quit() && (frames < 0 || frame < frames) &&
                         session.Clock() < seconds;
         ++frame) {
        // The script's input becomes the window's own events, so it takes the path a player's does.
        for (const InputScript::Line& line : session.TakeScriptLines()) {
            if (const auto event = InputScript::ToEvent(line, engine.GetInput().ScreenSize()))
                screen->Push(*event);
            else
                session.Deliver(line);
        }
        events.clear();
        open = screen->PumpEvents(engine, events);
        for (const InputEvent& event : events) session.Queue(event);
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        const bool lastFrame = frames >= 0 && frame + 1 == frames;
        const bool drawn = !options.screenshot || frames < 0 || frame + SCREENSHOT_DRAWN_FRAMES >= frames;
        session.Frame(fixedStep ? STEP_SECONDS : std::min(elapsed, MAX_FRAME_TIME), [&] {
            if (!drawn) return;
            startup.Step("first frame's update");
            screen->Draw(engine, session.Ads());
            startup.Step("first frame's drawing");
            if (lastFrame && options.screenshot && !screen->SaveScreenshot(*options.screenshot)) {
                std::cerr << "kolibri: cannot write " << *options.screenshot << "\n";
                shotFailed = true;
            }
            screen->Present();
            startup.Step("present");
            startup.Print(std::cerr);
            stats.Presented(started, screen->DrawCalls());
        });
        // The device opens once the first frame is up; the music the first scene started plays from there.
        if (stats.presented > 0 || !drawn) audio.Open();
        // Nothing is drawn in the background: the loop only waits for the app to come back.
        if (engine.InBackground()) screen->WaitForEvents(BACKGROUND_WAKE_MS);
        // Drawn frames take their own time; undrawn ones keep step with the clock once waiting gave up.
        if (!drawn && session.FollowsClock())
            std::this_thread::sleep_for(std::chrono::duration<double>(STEP_SECONDS));
    }
    if (frames >= 0) stats.Print(std::cerr);
    engine.SetAudio(nullptr);
    session.End();
    return shotFailed ? 1 : 0;
}

}  // namespace kolibri
