// The one engine fixture of the tests: a headless engine on the real assets or on a scratch folder the test
// writes, an in-memory settings store, frames of 1/60 s, and the trace kept for checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreTracer.h"
#include "support/TempDir.h"
#include "support/TestComponents.h"
#include "support/TraceLog.h"

namespace kolibri::test {

// One frame of slack for comparing times read back from the trace.
inline constexpr double FRAME_SLACK = STEP_SECONDS + 1e-4;

// What an engine of the fixture runs on.
struct EngineSetup {
    // Empty: the fixture's scratch folder `assets`.
    std::filesystem::path assets;
    std::uint64_t seed = 7;
    // The game's component types and build list; otherwise the engine's own types and the test types.
    bool game = false;
    // Written into the scratch folder before the engine starts (the build list is read only then).
    std::vector<std::pair<std::filesystem::path, std::string>> files;
};

// The game's own assets, set up as the game sets itself up.
EngineSetup GameAssets(std::uint64_t seed = 7);
// The game set up on the scratch folder (which must hold a build list by then).
EngineSetup GameOnScratch(std::uint64_t seed = 7);

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture();
    explicit EngineFixture(EngineSetup setup);
    ~EngineFixture() override;

    // A fresh engine, store and trace.
    void Restart(EngineSetup setup);
    // Ends the engine now, for fixtures whose own members its components use until they are gone.
    void StopEngine();

    void WriteScene(const std::string& name, const std::string& json) const;
    // Templates are read once and cached, so write them before anything looks them up.
    void WriteTemplate(const std::string& path, const std::string& json) const;

    // Loads a scene at once and runs its first frame, in which Start runs.
    void Load(const std::string& scene);
    void Step(int frames = 1, const std::function<void()>& render = {});
    void RunFor(double seconds);
    double Now() const;
    long Frame() const;

    Scene& TheScene();
    // Throw when there is no such object or component, so a test fails on the line that asked.
    Object& Find(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    // The first active component of this type in the scene.
    template <class T>
    T& The() {
        T* c = TheScene().template FindComponent<T>();
        if (!c) throw std::runtime_error("no such component in the scene");
        return *c;
    }
    // An empty object whose lifecycle starts at once.
    Object& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f), Object* parent = nullptr);
    // A new object carrying a Recorder (its Awake and OnEnable run at once).
    Object& Spawn(const std::string& name, Object* parent = nullptr);
    // A copy of the engine's generator as it stands: replays the draws a component is about to make.
    Random Replay() const;

    // Pointer events in pixels; they take effect on the next step.
    void Pointer(PointerEvent::Kind kind, glm::vec2 at);
    // A finger down in one frame and up in the next.
    void Tap(glm::vec2 at);

    // A place in the trace: events written from now on lie after it.
    std::size_t Mark() const;
    TraceLog Traced(std::size_t mark = 0) const;
    std::vector<nlohmann::json> Events(std::string_view ev = {},
                                       const nlohmann::json& match = nlohmann::json::object(),
                                       double from = TraceLog::FROM_START) const;
    std::optional<double> FirstTime(std::string_view ev, const nlohmann::json& match,
                                    double from = TraceLog::FROM_START) const;
    std::size_t CountCalls(const std::string& op, double from = TraceLog::FROM_START) const;
    std::vector<LogLine> LogLines() const;
    // Log texts written after `mark`.
    std::vector<std::string> LogTexts(std::size_t mark = 0) const;
    // Log texts written since the previous call.
    std::vector<std::string> TakeLog();
    // Frames in which a log line with this text was written.
    std::vector<long> FramesOf(const std::string& text) const;

    TempDir assets;
    std::stringstream trace;  // before the engine: it writes here until it is gone
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<StoreTracer> tracer;
    std::unique_ptr<Engine> engine;

  private:
    std::size_t taken = 0;
};

}  // namespace kolibri::test
