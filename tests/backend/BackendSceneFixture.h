// A real engine for the backend client's components: an in-memory settings store, the trace captured, the
// deployment settings of a DevBackendHarness provided as the engine service, and frames stepped the way a
// game loop does (with a short pause, so that transfers can proceed) until something has happened.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/DevBackendHarness.h"
#include "frontend/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreTracer.h"

namespace kolibri::test {

class BackendSceneFixture : public ::testing::Test {
  protected:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    // Only a hang ever reaches this bound; it fails the test instead of blocking it.
    static constexpr std::chrono::seconds HANG_BOUND{60};
    static constexpr std::chrono::milliseconds FRAME_PAUSE{1};

    explicit BackendSceneFixture(const std::filesystem::path& assets)
        : engine(std::make_unique<Engine>(assets)), store(SettingsStore::IN_MEMORY), tracer(*engine) {
        engine->SetQuiet(true);
        store.SetObserver(&tracer);
        engine->SetStore(&store);
        engine->GetTrace().SetSink(&trace);
        engine->Provide<net::DeploymentSettings>(&harness.Settings());
        ConfigureGame(*engine);
    }
    ~BackendSceneFixture() override {
        // Components first, while the backend and the trace they write to still exist.
        engine.reset();
    }

    void Load(const std::string& scene) {
        engine->Scenes().LoadNow(scene);
        Step();  // Start runs on the first frame
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(FRAME_SECONDS);
    }
    // Steps frames until `done` holds; false when the hang bound passed first.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + HANG_BOUND;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(FRAME_PAUSE);
        }
        return true;
    }
    // Steps until `count` requests have ended since `mark` (whatever their outcome).
    bool StepUntilEnded(std::size_t count, std::size_t mark = 0) {
        return StepUntil([&] { return Events("http_done", mark).size() >= count; });
    }

    // A place in the trace: events written from now on lie after it.
    std::size_t Mark() const { return trace.str().size(); }
    // Trace events of one kind (all when empty) written after `mark`.
    std::vector<nlohmann::json> Events(const std::string& ev = {}, std::size_t mark = 0) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace.str().substr(mark));
        std::string line;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            if (ev.empty() || e["ev"] == ev) out.push_back(std::move(e));
        }
        return out;
    }
    std::vector<std::string> LogTexts(std::size_t mark = 0) const {
        std::vector<std::string> out;
        for (const auto& e : Events("log", mark)) out.push_back(e["text"].get<std::string>());
        return out;
    }

    DevBackendHarness harness;
    std::stringstream trace;  // before the engine: it writes here until it is gone
    std::unique_ptr<Engine> engine;
    SettingsStore store;
    StoreTracer tracer;
};

}  // namespace kolibri::test
