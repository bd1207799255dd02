// A bare engine on a throw-away asset folder: tests write tiny scene and template files, use the test
// component types, step frames of 1/60 s and read the trace back as JSON.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TempDir.h"
#include "support/TestComponents.h"

namespace kolibri::test {

inline constexpr double FRAME_DT = 1.0 / 60.0;

struct LogLine {
    long frame;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr std::uint64_t SEED = 7;

    EngineFixture() : engine(std::make_unique<Engine>(assets.Path(), SEED)) {
        engine->SetQuiet(true);
        engine->GetTrace().SetSink(&trace);
        RegisterTestComponents(engine->Registry());
    }

    void WriteScene(const std::string& name, const std::string& json) {
        assets.Write("scenes/" + name + ".json", json);
    }
    // Templates are read once and cached, so write them before anything looks them up.
    void WriteTemplate(const std::string& path, const std::string& json) {
        assets.Write("resources/" + path + ".json", json);
    }

    void Step(int frames = 1, const std::function<void()>& render = {}) {
        for (int i = 0; i < frames; ++i) engine->Step(FRAME_DT, render);
    }

    Scene& TheScene() { return engine->GetScene(); }
    long Frame() const { return engine->GetTime().Frame(); }

    Object& Find(const std::string& path) {
        Object* o = TheScene().Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    // A new root or child object carrying a Recorder (its Awake and OnEnable run at once).
    Object& Spawn(const std::string& name, Object* parent = nullptr) {
        Object& o = TheScene().CreateObject(name, parent);
        o.AddComponent<Recorder>();
        return o;
    }

    std::vector<nlohmann::json> Events(const std::string& ev = {}) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace.str());
        std::string line;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            if (ev.empty() || e["ev"] == ev) out.push_back(std::move(e));
        }
        return out;
    }
    std::vector<LogLine> LogLines() const {
        std::vector<LogLine> out;
        for (const auto& e : Events("log"))
            out.push_back({e["frame"].get<long>(), e["text"].get<std::string>()});
        return out;
    }
    // Log texts written since the previous call.
    std::vector<std::string> TakeLog() {
        const auto lines = LogLines();
        std::vector<std::string> out;
        for (std::size_t i = taken; i < lines.size(); ++i) out.push_back(lines[i].text);
        taken = lines.size();
        return out;
    }
    // Frames in which a log line with this text was written.
    std::vector<long> FramesOf(const std::string& text) const {
        std::vector<long> out;
        for (const auto& l : LogLines())
            if (l.text == text) out.push_back(l.frame);
        return out;
    }

    TempDir assets;
    std::stringstream trace;  // before the engine: it writes here until it is gone
    std::unique_ptr<Engine> engine;

  private:
    std::size_t taken = 0;
};

}  // namespace kolibri::test
