// A headless match scene on the real assets, with an in-memory store and the trace captured for checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/GameSetup.h"
#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreTracer.h"

namespace kolibri::test {

inline constexpr double FRAME = 1.0 / 60.0;
// One frame of slack for comparing times in the trace.
inline constexpr double FRAME_SLACK = FRAME + 1e-4;

class MatchFixture : public ::testing::Test {
  protected:
    explicit MatchFixture(std::filesystem::path assets = KOLIBRI_ASSETS_DIR) { Init(std::move(assets)); }

    void Init(std::filesystem::path assets, std::uint64_t seed = 7) {
        engine = std::make_unique<Engine>(std::move(assets), seed);
        engine->SetQuiet(true);
        store = std::make_unique<SettingsStore>(SettingsStore::IN_MEMORY);
        tracer = std::make_unique<StoreTracer>(*engine);
        store->SetObserver(tracer.get());
        engine->SetStore(store.get());
        engine->GetTrace().SetSink(&trace);
        ConfigureGame(*engine);
    }

    void Load(const std::string& scene = "Match") {
        engine->Scenes().LoadNow(scene);
        Step();  // Start runs on the first frame
    }

    // A match in rally state with a fresh ball from the manager's serve and no point target in reach.
    Ball* LoadRally() {
        Load();
        Manager().pointsToWin = 99;
        ThePlayer().showBar = false;
        Manager().Serve();
        return Manager().ballScript.Get();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(FRAME);
    }
    void RunFor(double seconds) { Step(static_cast<int>(seconds / FRAME + 0.5)); }

    double Now() const { return engine->GetTime().Now(); }
    GameManager& Manager() { return *engine->GetScene().FindComponent<GameManager>(); }
    Player& ThePlayer() { return *engine->GetScene().FindComponent<Player>(); }
    Opponent& TheOpponent() { return *engine->GetScene().FindComponent<Opponent>(); }
    Object& Find(const std::string& path) {
        Object* o = engine->GetScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace.str());
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Events of a kind whose fields all match, at or after `from` seconds of game time.
    std::vector<nlohmann::json> Find(const std::string& ev, const nlohmann::json& match,
                                     double from = -1.0) const {
        std::vector<nlohmann::json> out;
        for (auto& e : Events()) {
            if (e["ev"] != ev || e["time"].get<double>() < from - 1e-9) continue;
            bool all = true;
            for (auto it = match.begin(); it != match.end(); ++it)
                if (!e.contains(it.key()) || e[it.key()] != it.value()) all = false;
            if (all) out.push_back(e);
        }
        return out;
    }
    std::optional<double> FirstTime(const std::string& ev, const nlohmann::json& match,
                                    double from = -1.0) const {
        auto found = Find(ev, match, from);
        if (found.empty()) return std::nullopt;
        return found.front()["time"].get<double>();
    }
    std::size_t CountCalls(const std::string& op, double from = -1.0) const {
        return Find("call", {{"op", op}}, from).size();
    }

    // Pointer events in pixels; they take effect on the next step.
    void Pointer(PointerEvent::Kind kind, glm::vec2 at) { engine->GetInput().Queue({kind, at}); }

    std::stringstream trace;  // first in, last out: the engine may write to it until it is gone
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<StoreTracer> tracer;
};

}  // namespace kolibri::test
