#include "Session.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>

#include "backend/Server.h"
#include "frontend/GameSetup.h"
#include "platform/app/InstallTree.h"
#include "platform/data/DataError.h"
#include "platform/host/window/Desktop.h"
#include "platform/store/FrameCommit.h"

namespace kolibri {

namespace {
constexpr std::uint64_t AD_SEED_SALT = 0x5eed'ad5;
constexpr std::uint64_t DEVICE_SEED_SALT = 0x5eed'de71ce;
constexpr std::uint64_t BACKEND_SEED_SALT = 0x5eed'ba'c4e0d;

// The command that replays a recording of this run: what decides how the game plays, not where it keeps
// its files.
std::string ReplayCommand(const CommandLine& options) {
    std::string command = "kolibri --headless --input " + *options.record;
    if (options.scene) command += " --scene '" + *options.scene + "'";
    command += " --seed " + std::to_string(options.seed);
    if (options.autoplay) command += " --autoplay";
    if (options.ads) command += " --ads '" + *options.ads + "'";
    for (const auto& set : options.sets) command += " --set '" + set + "'";
    return command;
}
// The local date and time at which a run that must repeat starts: a fixed reading of the device's clock
// (noon, in a month without a change of summer time), in whatever zone the machine keeps.
std::chrono::system_clock::time_point RepeatedRunStart() {
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 4;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The address with its port written as "PORT".
std::string PortStandIn(const std::string& url) {
    const std::size_t host = url.find("://");
    const std::size_t path = url.find('/', host == std::string::npos ? 0 : host + 3);
    const std::size_t colon = url.rfind(':', path);
    if (host == std::string::npos || colon == std::string::npos || colon <= host) return url;
    return url.substr(0, colon + 1) + "PORT" + (path == std::string::npos ? "" : url.substr(path));
}
}  // namespace

std::filesystem::path DataDir(const CommandLine& options) {
    if (options.dataDir) return *options.dataDir;
    return app::UserDataFolder();
}

std::filesystem::path AssetDir(const CommandLine& options) {
    if (options.assets) return *options.assets;
    std::filesystem::path shipped = InstallTree::OfThisProgram().Assets();
    if (!std::filesystem::is_directory(shipped))
        throw std::runtime_error("the game's assets are not where the program expects them, " +
                                 shipped.string() + " (or name them with --assets DIR)");
    return shipped;
}

std::filesystem::path Session::CheckedStorePath(const CommandLine& options) {
    ConfigureGame(engine);
    for (const auto& text : options.sets) {
        overrides.push_back({FieldOverride::Parse(text), false});
        try {
            overrides.back().change.Check(engine.Registry());
        } catch (const std::invalid_argument& e) {
            throw UsageError(e.what());
        }
    }
    if (options.input) script = InputScript::Load(*options.input);
    const auto& build = engine.Scenes().BuildList();
    start = options.scene ? *options.scene : (build.empty() ? std::string() : build.front());
    if (start.empty()) throw DataError({"assets/build.json", "", "scenes"}, "the build list is empty");
    if (options.scene) CheckScene(*options.scene);
    BackendBootstrap::RequireSettingsFor(DataDir(options), options.server);
    return DataDir(options) / "settings.db";
}

Session::Session(const CommandLine& options, AppServices* app)
    : engine(AssetDir(options), options.seed),
      store(CheckedStorePath(options)),
      tracer(engine),
      headlessApp(engine) {
    store.SetObserver(&tracer);
    engine.SetStore(&store);
    CommitAtFrameEnd(engine, store);
    engine.Provide<AppServices>(app ? app : &headlessApp);
    engine.Provide<AppPause>(&pause);
    if (options.trace) OpenTrace(*options.trace);
    engine.Scenes().AddLoadListener([this] {
        const std::string& name = engine.Scenes().CurrentName();
        if (std::find(loaded.begin(), loaded.end(), name) == loaded.end()) loaded.push_back(name);
        for (auto& o : overrides)
            if (o.change.Apply(engine)) o.matched = true;
    });
    if (options.record) recorder.emplace(*options.record, ReplayCommand(options));
    // Going to the background commits saved progress: the app may not come back.
    engine.AddBackgroundListener([this](bool inBackground) {
        if (inBackground) store.Flush();
        pause.Set(inBackground);
    });
    // Its own stream of the seed: the game's generator never serves an ad decision.
    ads.emplace(engine, adsdk::ParseAdPolicy(options.ads.value_or("fill all")), options.seed ^ AD_SEED_SALT);
    if (script.Recorded()) {
        // A recording is a player's session in a window: drawn, and full-screen ads closed by the player.
        engine.SetDrawn(true);
        ads->SetInteractive(true);
    }
    engine.Provide<adsdk::AdSandbox>(&*ads);
    // A fresh data folder's device id: a player's window keeps the platform's, a run that must repeat
    // repeats its seed's.
    if (options.Repeats()) {
        deviceIds.emplace(options.seed ^ DEVICE_SEED_SALT);
        engine.Provide<device::DeviceIdSource>(&*deviceIds);
    }
    if (options.autoplay) bot.emplace(options.seed);
    const auto& build = engine.Scenes().BuildList();
    std::optional<EmbeddedBackend::RepeatedRun> repeated;
    if (options.Repeats()) {
        pacing = Pacing::Repeat;
        // The device's clock reaches saved keys (the rewarded ads' hourly window) and the backend's clock
        // its answers (the daily cap): both start at one fixed moment and run with the run's own clock.
        const auto startsAt = RepeatedRunStart();
        engine.GetTime().SetClock([this, startsAt] {
            return startsAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double>(clock));
        });
        const std::int64_t startSeconds = std::chrono::system_clock::to_time_t(startsAt);
        repeated =
            EmbeddedBackend::RepeatedRun{[startSeconds, shared = sharedClock] {
                                             return startSeconds + static_cast<std::int64_t>(shared->load());
                                         },
                                         options.seed ^ BACKEND_SEED_SALT};
    }
    // The backend is needed from the first scene on; runs that start inside the game skip it.
    if (start == build.front() || options.server) {
        backend.emplace(DataDir(options), AssetDir(options), options.server, repeated);
        if (net::DeploymentSettings* settings = backend->Settings()) {
            engine.Provide(settings);
            // A new port each run: the trace names the embedded backend by one address.
            if (backend->Embedded())
                engine.GetTrace().SetStandIn(settings->ServerUrl(), PortStandIn(settings->ServerUrl()));
        }
    }
}

Session::~Session() {
    store.CommitPending(SettingsStore::Wait::ForLock);
    store.SetObserver(nullptr);
}

void Session::CheckScene(const std::string& name) {
    const auto& build = engine.Scenes().BuildList();
    // A scene file outside the build list still loads by name, as the game's own loads do.
    if (std::find(build.begin(), build.end(), name) != build.end() ||
        std::filesystem::exists(engine.GetResources().SceneFile(name)))
        return;
    std::string names;
    for (const auto& scene : build) names += (names.empty() ? "" : ", ") + scene;
    throw UsageError("--scene: no scene \"" + name + "\"; the scenes are " + names);
}

std::optional<std::string> Session::Unmatched() const {
    std::string scenes;
    for (const auto& name : loaded) scenes += (scenes.empty() ? "\"" : ", \"") + name + "\"";
    for (const auto& o : overrides)
        if (!o.matched)
            return "--set " + o.change.text + ": no object " + o.change.target.object +
                   " in the scenes this run loaded (" + scenes + ")";
    return std::nullopt;
}

void Session::OpenTrace(const std::string& target) {
    if (target == "-") {
        engine.GetTrace().SetSink(&std::cout);
        return;
    }
    // Opening truncates an existing file. The stream is a member because the trace goes on writing
    // through its address after this returns.
    traceFile.open(target);
    if (!traceFile) throw std::runtime_error(target + ": cannot write the trace");
    engine.GetTrace().SetSink(&traceFile);
}

void Session::End() const {
    if (const std::optional<std::string> unmatched = Unmatched()) throw UsageError(*unmatched);
}

void Session::Begin() {
    engine.Scenes().LoadNow(start);
}

void Session::Frame(double dt, const std::function<void()>& render) {
    AwaitBackend();
    if (script.Recorded())
        dt = script.ApplyRecordedFrame(engine).value_or(dt);
    else if (!hostTakesScript)
        script.Apply(engine, clock);
    if (bot) bot->BeforeFrame(engine);
    if (recorder) recorder->Frame(clock, dt);
    engine.Step(dt, render);
    clock += dt;
    sharedClock->store(clock);
}

std::vector<InputScript::Line> Session::TakeScriptLines() {
    hostTakesScript = true;
    return script.TakeDue(clock);
}

void Session::Queue(const InputEvent& event) {
    engine.GetInput().Queue(event);
    if (recorder) recorder->Event(event, engine.GetInput().ScreenSize(), clock);
}

void Session::Deliver(const InputScript::Line& line) {
    InputScript::Deliver(engine, line);
    if (recorder) recorder->Line(line);
}

void Session::AwaitBackend() {
    Vantor::Server* server = Vantor::Server::instance;
    if (pacing != Pacing::Repeat || !server || server->InFlight() == 0) return;
    if (server->AwaitTransfers()) return;
    // Said once: from here a reply lands wherever the clock puts it.
    pacing = Pacing::FollowClock;
    std::ostringstream budget;
    budget << server->RepeatWaitBudget();
    engine.Log("kolibri: this run no longer repeats: the backend did not answer within " + budget.str() +
               " s; frames follow the clock while it is asked");
}

bool Session::FollowsClock() const {
    return pacing != Pacing::Repeat && Vantor::Server::instance && Vantor::Server::instance->InFlight() > 0;
}

}  // namespace kolibri
