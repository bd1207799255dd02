#include "HeadlessRun.h"

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "BackendBootstrap.h"
#include "CommandLine.h"
#include "backend/Server.h"
#include "platform/app/AppServices.h"
#include "frontend/Autoplay.h"
#include "frontend/GameSetup.h"
#include "platform/app/FieldOverride.h"
#include "platform/app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreTracer.h"

namespace kolibri {

namespace {
constexpr double FRAME_TIME = 1.0 / 60.0;
constexpr long DEFAULT_FRAME_CAP = 60L * 60 * 10;  // ten minutes, for runs that never change scene

std::filesystem::path DataDir(const CommandLine& options) {
    if (options.dataDir) return *options.dataDir;
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("Kolibri", "kolibri"), SDL_free);
    if (!pref) throw std::runtime_error(std::string("no user data folder: ") + SDL_GetError());
    return pref.get();
}

std::filesystem::path AssetDir(const CommandLine& options) {
    return options.assets ? std::filesystem::path(*options.assets) : std::filesystem::path(KOLIBRI_ASSETS_DIR);
}

// Without a window: opening an address is only reported, quitting ends the run after this frame.
class HeadlessApp : public AppServices {
public:
    explicit HeadlessApp(Engine& engine) : engine(engine) {}
    void OpenUrl(const std::string& url) override { engine.Log("Open URL-> " + url); }
    void Quit() override { engine.RequestQuit(); }

private:
    Engine& engine;
};

// One game run: engine, store, backend, trace and the scripted or automatic player.
class Session {
public:
    explicit Session(const CommandLine& options)
        : engine(AssetDir(options), options.seed), store(DataDir(options) / "settings.db"), tracer(engine), app(engine) {
        store.SetObserver(&tracer);
        engine.SetStore(&store);
        engine.Provide<AppServices>(&app);
        if (options.trace) OpenTrace(*options.trace);
        ConfigureGame(engine);
        for (const auto& spec : options.sets) overrides.push_back(FieldOverride::Parse(spec));
        engine.Scenes().AddLoadListener([this] {
            for (const auto& o : overrides) o.Apply(engine);
        });
        if (options.input) script = InputScript::Load(*options.input);
        if (options.autoplay) bot.emplace(options.seed);
        const auto& build = engine.Scenes().BuildList();
        start = options.scene ? *options.scene : (build.empty() ? std::string() : build.front());
        if (start.empty()) throw DataError("assets/build.json: the build list is empty");
        // The backend is needed from the first scene on; runs that start inside the game skip it.
        if (start == build.front() || options.server) {
            backend.emplace(DataDir(options), AssetDir(options), options.server);
            engine.Provide<net::DeploymentSettings>(&backend->Settings());
        }
    }

    void Begin() { engine.Scenes().LoadNow(start); }

    void Frame() {
        script.Apply(engine, engine.GetTime().Realtime());
        if (bot) bot->BeforeFrame(engine);
        engine.Step(FRAME_TIME);
        // While the backend is being asked, frames follow the clock so that time-outs mean real seconds.
        if (Vantor::Server::instance && Vantor::Server::instance->InFlight() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(FRAME_TIME));
    }

    bool HandedOver() const { return engine.Scenes().CurrentName() != start; }
    bool Quit() const { return engine.QuitRequested(); }
    Engine& GetEngine() { return engine; }

private:
    void OpenTrace(const std::string& target) {
        if (target == "-") {
            engine.GetTrace().SetSink(&std::cout);
            return;
        }
        traceFile.open(target);
        if (!traceFile) throw std::runtime_error(target + ": cannot write the trace");
        engine.GetTrace().SetSink(&traceFile);
    }

    // Stopped last: the game's connections to it close first.
    std::optional<BackendBootstrap> backend;
    Engine engine;
    SettingsStore store;
    StoreTracer tracer;
    std::ofstream traceFile;
    std::vector<FieldOverride> overrides;
    HeadlessApp app;
    InputScript script;
    std::optional<Autoplay> bot;
    std::string start;
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int RunHeadless(const CommandLine& options) {
    Session session(options);
    session.Begin();
    const bool limited = options.frames || options.seconds;
    const long frames = options.frames ? *options.frames
                        : options.seconds ? static_cast<long>(*options.seconds / FRAME_TIME + 0.5)
                                          : DEFAULT_FRAME_CAP;
    for (long i = 0; i < frames && !session.Quit(); ++i) {
        session.Frame();
        if (!limited && session.HandedOver()) {
            session.Frame();  // the next scene's first frame: it starts and reads what it was handed
            return 0;
        }
    }
    if (!limited) std::cerr << "kolibri: the scene did not hand over within " << frames << " frames\n";
    return 0;
}

int RunBench(const CommandLine& options) {
    // Whole autoplayed matches on one core, no trace: the simulation's own cost.
    const auto dir = std::filesystem::temp_directory_path() / ("kolibri-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr int MATCHES = 20;
    long totalFrames = 0;
    double cpu = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int m = 0; m < MATCHES; ++m) {
        CommandLine run = options;
        run.bench = false;
        run.autoplay = true;
        run.trace.reset();
        run.seed = options.seed + static_cast<std::uint64_t>(m);
        run.dataDir = (dir / std::to_string(m)).string();
        if (!run.scene) run.scene = "Match";
        Session session(run);
        session.GetEngine().SetQuiet(true);
        session.Begin();
        const double before = CpuSeconds();
        for (long i = 0; i < DEFAULT_FRAME_CAP && !session.HandedOver(); ++i) {
            session.Frame();
            ++totalFrames;
        }
        cpu += CpuSeconds() - before;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::filesystem::remove_all(dir);
    const double simulated = static_cast<double>(totalFrames) * FRAME_TIME;
    std::cout << "headless matches:            " << MATCHES << " (" << totalFrames << " frames, " << simulated
              << " simulated s)\n";
    std::cout << "simulated s per CPU s:       " << simulated / cpu << "\n";
    std::cout << "simulated s per wall s:      " << simulated / wall << "\n";
    std::cout << "CPU us per frame:            " << cpu * 1e6 / static_cast<double>(totalFrames) << "\n";
    std::cout << "peak RSS:                    " << PeakRssKiB() << " KiB\n";
    return 0;
}

}  // namespace kolibri
