#include "Session.h"

#include <iostream>
#include <memory>

#include "backend/Server.h"
#include "frontend/GameSetup.h"
#include "platform/app/InstallTree.h"
#include "platform/data/DataError.h"
#include "platform/host/window/Desktop.h"

namespace kolibri {

namespace {
constexpr std::uint64_t AD_SEED_SALT = 0x5eed'ad5;
}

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

Session::Session(const CommandLine& options, AppServices* app)
    : engine(AssetDir(options), options.seed),
      store(DataDir(options) / "settings.db"),
      tracer(engine),
      headlessApp(engine) {
    store.SetObserver(&tracer);
    engine.SetStore(&store);
    engine.Provide<AppServices>(app ? app : &headlessApp);
    engine.Provide<AppPause>(&pause);
    if (options.trace) OpenTrace(*options.trace);
    ConfigureGame(engine);
    for (const auto& spec : options.sets) overrides.push_back(FieldOverride::Parse(spec));
    engine.Scenes().AddLoadListener([this] {
        for (const auto& o : overrides) o.Apply(engine);
    });
    if (options.input) script = InputScript::Load(*options.input);
    // Its own stream of the seed: the game's generator never serves an ad decision.
    ads.emplace(engine, adsdk::ParseAdPolicy(options.ads.value_or("fill all")), options.seed ^ AD_SEED_SALT);
    engine.Provide<adsdk::AdSandbox>(&*ads);
    if (options.autoplay) bot.emplace(options.seed);
    const auto& build = engine.Scenes().BuildList();
    start = options.scene ? *options.scene : (build.empty() ? std::string() : build.front());
    if (start.empty()) throw DataError({"assets/build.json", "", "scenes"}, "the build list is empty");
    // The backend is needed from the first scene on; runs that start inside the game skip it.
    if (start == build.front() || options.server) {
        backend.emplace(DataDir(options), AssetDir(options), options.server);
        if (net::DeploymentSettings* settings = backend->Settings()) engine.Provide(settings);
    }
}

void Session::OpenTrace(const std::string& target) {
    if (target == "-") {
        engine.GetTrace().SetSink(&std::cout);
        return;
    }
    traceFile.open(target);
    if (!traceFile) throw std::runtime_error(target + ": cannot write the trace");
    engine.GetTrace().SetSink(&traceFile);
}

void Session::Begin() {
    engine.Scenes().LoadNow(start);
}

void Session::Frame(double dt, const std::function<void()>& render) {
    script.Apply(engine, engine.GetTime().Realtime());
    if (bot) bot->BeforeFrame(engine);
    engine.Step(dt, render);
}

bool Session::WaitingForBackend() const {
    return Vantor::Server::instance && Vantor::Server::instance->InFlight() > 0;
}

}  // namespace kolibri
