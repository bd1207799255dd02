// Ad mediation figures in a running engine: the main-thread CPU that the ad manager and one adapter add to
// a frame while idle, while an ad loads and while one is on screen (against the same scene without ads), the
// same idle frame with all seven networks, the backend requests one rewarded view costs end to end, and the
// worst frame while an ad configuration of many units arrives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "DevBackend.h"
#include "DevBackendConfig.h"
#include "ScratchFiles.h"
#include "ads/AdManager.h"
#include "ads/AdUnit.h"
#include "backend/Server.h"
#include "frontend/GameSetup.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/net/DeploymentSettings.h"
#include "platform/store/SettingsStore.h"

namespace {

using kolibri::Engine;
using kolibri::net::DeploymentSettings;
using Vantor::AdManager;
using Vantor::AdTypes;

constexpr long SETTLE_FRAMES = 60L * 60;  // a minute of game time at most for the state to be reached

using kolibri::bench::MakeScratchFolder;
using kolibri::bench::WriteFile;

// Every network: its key, the manager's template field, the template and its adapter.
struct BenchNetwork {
    const char *key, *field, *name, *type;
};
constexpr BenchNetwork NETWORKS[] = {{"admob", "adMobTemplate", "AdMob", "AdMobUnit"},
                                     {"velox", "veloxTemplate", "Velox", "EngineAdUnit"},
                                     {"adcol", "adColonyTemplate", "AdColony", "AdColonyUnit"},
                                     {"adlov", "appLovingTemplate", "AppLovin", "AppLovUnit"},
                                     {"is", "ironSourceTemplate", "IronSource", "IronSourceUnit"},
                                     {"vu", "vungleTemplate", "Vungle", "vungleUnit"},
                                     {"fb", "facebookTemplate", "AudienceNetwork", "FaceBookAdUnit"}};

// The development backend, the backend client, the log and (unless `withAds` is false) an ad loader whose
// manager makes one AdMob adapter on the sandbox, or one adapter of every network.
class AdRun {
  public:
    // `copies`: how many times the configuration lists each network.
    AdRun(bool withAds, const std::string& policy, bool interactive = false, bool allNetworks = false,
          int copies = 1)
        : folder(MakeScratchFolder()), settings(DeploymentSettings::GenerateDevelopment(folder / "data")) {
        WriteFile(folder / "assets/build.json", R"({"scenes": ["Ads"]})");
        std::string fields, units;
        for (const BenchNetwork& n : NETWORKS) {
            if (!allNetworks && std::string(n.key) != "admob") continue;
            WriteFile(
                folder / "assets/resources/Ads" / (std::string(n.name) + ".json"),
                R"({"name": ")" + std::string(n.name) + R"(", "components": [{"type": ")" + n.type + "\"}]}");
            fields += ", \"" + std::string(n.field) + "\": \"Ads/" + n.name + "\"";
            for (int c = 0; c < copies; ++c)
                units += std::string(units.empty() ? "" : ", ") + R"({"app": "bench", "name": ")" + n.key +
                         R"(", "banner": "b", "interstitial": "i", "reward": "r", "enabled": true})";
        }
        WriteFile(folder / "assets/resources/Ads/Ad manager.json",
                  R"({"name": "Ad manager", "components": [{"type": "AdManager", "adUI": "Overlay")" +
                      fields +
                      R"(}, {"type": "DontDestroyOnLoad"}],
                      "children": [{"name": "Overlay", "components": [{"type": "AdUI", "bk": "Overlay"},
                                                                     {"type": "Image"}]}]})");
        WriteFile(
            folder / "assets/scenes/Ads.json",
            std::string(R"({"objects": [{"name": "Logger", "components": [{"type": "Logger"}]},
                      {"name": "Server", "components": [{"type": "Server"}]})") +
                (withAds
                     ? R"(, {"name": "Ads", "components": [{"type": "AdLoader", "template": "Ads/Ad manager"}]})"
                     : "") +
                "]}");
        const DeploymentSettings& s = settings;
        backend.emplace(
            kolibri::devbackend::ParseDevBackendConfig(R"({"game_ads": {"enabled": true, "units": [)" +
                                                       units +
                                                       R"(]}, "verification": {"frequency": 0, "elapse": 0,
                                                       "perDay": 1000000}})"),
            kolibri::devbackend::BackendSecrets{std::string(s.Secret().Reveal()),
                                                kolibri::crypto::AesKey::FromBytes(s.Key().Reveal()).value(),
                                                kolibri::crypto::AesIv::FromBytes(s.Iv().Reveal()).value()},
            DeploymentSettings::DevelopmentCertPaths(folder / "data").certFile,
            DeploymentSettings::DevelopmentCertPaths(folder / "data").keyFile, ":memory:");
        backend->SetLogSink([](const std::string&) {});
        settings.SetServerUrl("https://127.0.0.1:" + std::to_string(backend->Start()) + "/api/");
        engine = std::make_unique<Engine>(folder / "assets");
        engine->SetQuiet(true);
        engine->SetStore(&store);
        engine->Provide<DeploymentSettings>(&settings);
        engine->GetTrace().SetSink(&trace);
        sandbox.emplace(*engine, kolibri::adsdk::ParseAdPolicy(policy), 5);
        sandbox->SetInteractive(interactive);
        engine->Provide<kolibri::adsdk::AdSandbox>(&*sandbox);
        kolibri::ConfigureGame(*engine);
        engine->Scenes().LoadNow("Ads");
        engine->Step(kolibri::STEP_SECONDS);
    }
    ~AdRun() {
        sandbox.reset();  // before the engine it serves
        engine.reset();
        backend->Stop();
        std::filesystem::remove_all(folder);
    }
    void Step() { engine->Step(kolibri::STEP_SECONDS); }
    // Steps until `done` holds; false when a minute of frames passed first.
    template <class Fn>
    bool StepUntil(Fn done) {
        for (long i = 0; i < SETTLE_FRAMES * 100 && !done(); ++i) Step();
        return done();
    }
    AdManager* Manager() const { return AdManager::instance; }
    Vantor::AdUnit* Adapter() const { return Manager() ? Manager()->GetAdUnit(0) : nullptr; }
    std::size_t Requests() const {
        std::size_t n = 0;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) n += line.find(R"("ev":"http")") != std::string::npos;
        return n;
    }

  private:
    std::filesystem::path folder;
    DeploymentSettings settings;
    kolibri::SettingsStore store{kolibri::SettingsStore::IN_MEMORY};
    std::optional<kolibri::devbackend::DevBackend> backend;
    std::stringstream trace;

  public:
    std::optional<kolibri::adsdk::AdSandbox> sandbox;
    std::unique_ptr<Engine> engine;
};

enum class AdState { None, Idle, Loading, Showing };

// One frame's CPU with the ad layer in a given state; "none" is the same scene without the ad loader.
void BM_AdFrame(benchmark::State& state, AdState adState) {
    const std::string policy = adState == AdState::Loading ? "fill all,loadSeconds=100000" : "fill all";
    AdRun run(adState != AdState::None, policy, adState == AdState::Showing);
    bool ready = true;
    if (adState == AdState::Idle)
        ready = run.StepUntil([&] {
            return run.Adapter() && run.Adapter()->CheckReady(AdTypes::Reward) &&
                   run.sandbox->Banner().has_value() && Vantor::Server::instance->InFlight() == 0;
        });
    if (adState == AdState::Loading)
        ready = run.StepUntil([&] { return run.Manager() && run.Manager()->resetTimer > 0; });
    if (adState == AdState::Showing) {
        ready = run.StepUntil([&] { return run.Adapter() && run.Adapter()->CheckReady(AdTypes::Reward); });
        run.Manager()->ShowRewardAd();
        ready = ready && run.StepUntil([&] { return run.sandbox->Screen().has_value(); });
        for (int i = 0; i < 60; ++i) run.Step();  // the overlay's fade is over
    }
    if (adState == AdState::None) ready = run.StepUntil([] { return Vantor::Server::instance != nullptr; });
    if (!ready) {
        state.SkipWithError("the ad state was not reached");
        return;
    }
    for (auto _ : state) run.Step();
}
// The idle frame with all seven networks started, a banner shown and a rewarded ad loaded.
void BM_AdFrameSevenNetworksIdle(benchmark::State& state) {
    AdRun run(true, "fill all", false, true);
    const bool ready = run.StepUntil([&] {
        AdManager* m = run.Manager();
        if (!m || m->AdUnitCount() != 7 || !run.sandbox->Banner() || Vantor::Server::instance->InFlight() > 0)
            return false;
        for (int i = 0; i < 7; ++i)
            if (!m->GetAdUnit(i)->Loaded()) return false;
        return m->GetCurUnit(AdTypes::Reward) && m->GetCurUnit(AdTypes::Reward)->CheckReady(AdTypes::Reward);
    });
    if (!ready) {
        state.SkipWithError("the seven networks did not settle");
        return;
    }
    for (auto _ : state) run.Step();
}

BENCHMARK(BM_AdFrameSevenNetworksIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AdFrame, none, AdState::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AdFrame, idle, AdState::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AdFrame, loading, AdState::Loading)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AdFrame, showing, AdState::Showing)->Unit(benchmark::kMicrosecond);

// Backend requests of one rewarded view, from the show to the end of its verification and the next request.
void BM_RewardedViewRequests(benchmark::State& state) {
    AdRun run(true, "fill all,viewSeconds=1,closeSeconds=0.1");
    double perView = 0.0;
    int views = 0;
    for (auto _ : state) {
        if (!run.StepUntil([&] {
                return run.Adapter() && run.Adapter()->CheckReady(AdTypes::Reward) &&
                       Vantor::Server::instance->InFlight() == 0;
            })) {
            state.SkipWithError("no ad became ready");
            return;
        }
        const std::size_t before = run.Requests();
        run.Manager()->ShowRewardAd();
        run.StepUntil([&] { return run.sandbox->Screen().has_value(); });
        run.StepUntil([&] {
            return !run.sandbox->Screen() && Vantor::Server::instance->InFlight() == 0 &&
                   run.Adapter()->CheckReady(AdTypes::Reward);
        });
        perView += static_cast<double>(run.Requests() - before);
        ++views;
    }
    state.counters["requests_per_view"] = perView / std::max(1, views);
}
BENCHMARK(BM_RewardedViewRequests)->Iterations(20)->Unit(benchmark::kMillisecond);

// The frame in which a configuration of `units` entries arrives (the reply decrypted as the backend client
// does it, handed to the manager's reply handler, and the rest of that frame) and the longest of the next
// second of frames, in which the manager decodes it, makes the adapters and preloads. Entries are as short as
// a backend could send them ({"name": "admob", "enabled": 1}), so that 100 000 fit the transport's 4 MB.
void BM_AdConfigurationArrives(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    std::string reply = R"({"success": "yes", "enabled": true, "perDay": 5, "units": [)";
    for (int i = 0; i < units; ++i) reply += std::string(i ? "," : "") + R"({"name":"admob","enabled":1})";
    reply += "]}";
    double worst = 0.0, arrival = 0.0, decrypt = 0.0;
    for (auto _ : state) {
        AdRun run(true, "fill all", false, false, 0);  // the backend lists no network: nothing is made
        if (!run.StepUntil([&] { return run.Manager() && run.Manager()->curAdData; })) {
            state.SkipWithError("no ad manager");
            return;
        }
        const std::string body = Vantor::Server::instance->Encrypt(reply);
        auto clock = [] { return std::chrono::steady_clock::now(); };
        auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        const auto start = clock();
        const std::optional<std::string> plain = Vantor::Server::instance->Decrypt(body);
        decrypt = std::max(decrypt, seconds(clock() - start));
        run.Manager()->ServerInitialize(plain.value_or(""));
        run.Step();
        const double first = seconds(clock() - start);
        double longest = first;
        for (int i = 0; i < 60; ++i) {
            const auto frame = clock();
            run.Step();
            longest = std::max(longest, seconds(clock() - frame));
        }
        if (run.Manager()->AdUnitCount() < 1) {
            state.SkipWithError("the configuration was not taken");
            return;
        }
        state.SetIterationTime(longest);
        worst = std::max(worst, longest);
        arrival = std::max(arrival, first);
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["arrival_frame_ms"] = arrival * 1e3;
    state.counters["decrypt_ms"] = decrypt * 1e3;
    state.counters["reply_MB"] = static_cast<double>(reply.size()) / 1e6;
}
BENCHMARK(BM_AdConfigurationArrives)
    ->Arg(1)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
