// Backend client figures in a running engine: the main-thread CPU that requests in flight add to one frame,
// and round trips per second through the Server component to the development backend over loopback HTTPS.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "DevBackend.h"
#include "ScratchFiles.h"
#include "backend/Server.h"
#include "frontend/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/net/DeploymentSettings.h"
#include "platform/store/SettingsStore.h"

namespace {

using kolibri::Engine;
using kolibri::net::DeploymentSettings;

constexpr std::size_t HOLD_SERVER_THREADS = 32;

using kolibri::bench::MakeScratchFolder;
using kolibri::bench::WriteFile;

// Deployment settings with their pinned certificate, and an engine running one scene with the Server.
class ClientRun {
  public:
    ClientRun()
        : folder(MakeScratchFolder()), settings(DeploymentSettings::GenerateDevelopment(folder / "data")) {
        WriteFile(folder / "assets/build.json", R"({"scenes": ["Client"]})");
        WriteFile(folder / "assets/scenes/Client.json",
                  R"({"objects": [{"name": "Server", "components": [{"type": "Server"}]}]})");
    }
    ~ClientRun() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    // Starts the engine against a server on `port` of 127.0.0.1.
    void Start(int port) {
        settings.SetServerUrl("https://127.0.0.1:" + std::to_string(port) + "/api/");
        engine = std::make_unique<Engine>(folder / "assets");
        engine->SetQuiet(true);
        engine->SetStore(&store);
        engine->Provide<DeploymentSettings>(&settings);
        kolibri::ConfigureGame(*engine);
        engine->Scenes().LoadNow("Client");
        engine->Step(kolibri::STEP_SECONDS);
    }
    void Step() { engine->Step(kolibri::STEP_SECONDS); }
    Vantor::Server& Client() { return *Vantor::Server::instance; }

    kolibri::devbackend::BackendSecrets Secrets() const {
        return {std::string(settings.Secret().Reveal()),
                kolibri::crypto::AesKey::FromBytes(settings.Key().Reveal()).value(),
                kolibri::crypto::AesIv::FromBytes(settings.Iv().Reveal()).value()};
    }
    kolibri::net::DevelopmentCertFiles Cert() const {
        return DeploymentSettings::DevelopmentCertPaths(folder / "data");
    }

  private:
    std::filesystem::path folder;
    DeploymentSettings settings;
    kolibri::SettingsStore store{kolibri::SettingsStore::IN_MEMORY};
    std::unique_ptr<Engine> engine;
};

// Holds every request until released, so that transfers stay in flight as long as the benchmark runs.
class HoldingServer {
  public:
    explicit HoldingServer(const kolibri::net::DevelopmentCertFiles& cert)
        : server(cert.certFile.c_str(), cert.keyFile.c_str()) {
        server.new_task_queue = [] { return new httplib::ThreadPool(HOLD_SERVER_THREADS); };
        server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            response.set_content("", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~HoldingServer() {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }
    int Port() const { return port; }
    bool AllWaiting(int count) {
        const std::lock_guard lock(mutex);
        return waiting >= count;
    }

  private:
    httplib::SSLServer server;
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
    int port = -1;
    std::thread thread;
};

// Main-thread CPU of one engine frame while requests wait for their replies (compare in_flight 0 and 10).
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    ClientRun run;
    HoldingServer server(run.Cert());
    run.Start(server.Port());
    const int inFlight = static_cast<int>(state.range(0));
    for (int i = 0; i < inFlight; ++i) run.Client().Get("ad_req_info", "sus=1&ad=admob");
    // Connected, handshaken and sent: only waiting remains.
    while (!server.AllWaiting(inFlight)) run.Step();
    for (auto _ : state) run.Step();
    if (run.Client().InFlight() != static_cast<std::size_t>(inFlight))
        state.SkipWithError("requests ended early");
}
BENCHMARK(BM_FrameWithRequestsInFlight)->ArgName("in_flight")->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// One request at a time through Server.Get, frames stepped without pause until its callback has run.
void BM_ServerRoundTrip(benchmark::State& state, const std::string& api, const std::string& param) {
    ClientRun run;
    kolibri::devbackend::DevBackendConfig config;
    config.gameInfo = {false, false, "Welcome", "https://example.org/get", "yes", 5, 30};
    kolibri::devbackend::DevBackend backend(config, run.Secrets(), run.Cert().certFile, run.Cert().keyFile,
                                            ":memory:");
    backend.SetLogSink([](const std::string&) {});
    run.Start(backend.Start());
    for (auto _ : state) {
        bool replied = false;
        run.Client().Get(api, param, [&](const std::string&) { replied = true; });
        // The callback runs in the frame in which the transfer is seen to end.
        do {
            run.Step();
        } while (run.Client().InFlight() > 0);
        if (!replied) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    backend.Stop();
}
BENCHMARK_CAPTURE(BM_ServerRoundTrip, game_info, std::string("game_info"), std::string())
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ServerRoundTrip, ad_req_info, std::string("ad_req_info"), std::string("sus=1&ad=admob"))
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
