// The Menu scene on the real assets, headless, with the trace captured: clicks go through input-file lines
// as a tester's --input file gives them, taps through the engine's pointer at an element's place on screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/GameSetup.h"
#include "platform/app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

class MenuFixture : public ::testing::Test {
  protected:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int LOADING_FRAMES = 200;

    MenuFixture() : engine(std::make_unique<Engine>(KOLIBRI_ASSETS_DIR, 7)) {
        engine->SetQuiet(true);
        engine->GetTrace().SetSink(&trace);
        ConfigureGame(*engine);
        engine->Scenes().LoadNow("Menu");
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(FRAME);
    }
    long Frame() const { return engine->GetTime().Frame(); }

    // One "click PATH" line of an input file, delivered at once; returns the log lines it wrote.
    std::vector<std::string> Click(const std::string& path) {
        const std::size_t before = Events("log").size();
        InputScript::Parse("0 click " + path + "\n", "test input").Apply(*engine, 0.0);
        std::vector<std::string> lines;
        const auto logs = Events("log");
        for (std::size_t i = before; i < logs.size(); ++i)
            lines.push_back(logs[i]["text"].get<std::string>());
        return lines;
    }
    // From the starting page through the loading bar to the theme selection.
    void LoadToThemeSelection() {
        Click("Canvas/Starting page/Play");
        Step(LOADING_FRAMES + 1);
    }
    void OpenTheme(const std::string& theme) {
        LoadToThemeSelection();
        Click(theme == "light" ? "Canvas/Theme select/Light" : "Canvas/Theme select/Dark");
        Step();
    }

    // Pointer input at an element's centre on the 540 x 960 screen; each takes effect on the next step.
    glm::vec2 CentreOf(const std::string& path) {
        const UiLayout layout = UiLayout::Compute(engine->GetScene(), {540.0f, 960.0f});
        const UiNode* node = layout.Find(Find(path));
        if (!node) throw std::runtime_error("not on screen: " + path);
        return node->ScreenBounds().Center();
    }
    void Pointer(PointerEvent::Kind kind, glm::vec2 at) { engine->GetInput().Queue({kind, at}); }
    void Tap(const std::string& path) {
        const glm::vec2 at = CentreOf(path);
        Pointer(PointerEvent::Kind::Down, at);
        Step();
        Pointer(PointerEvent::Kind::Up, at);
        Step();
    }

    Object& Find(const std::string& path) {
        Object* o = engine->GetScene().Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }

    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace.str());
        std::string line;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            if (e["ev"] == ev) out.push_back(std::move(e));
        }
        return out;
    }
    // Frames at which the object was shown (true) or hidden (false).
    std::vector<long> ActiveFrames(const std::string& path, bool value) const {
        std::vector<long> out;
        for (const auto& e : Events("active"))
            if (e["obj"] == path && e["value"] == value) out.push_back(e["frame"].get<long>());
        return out;
    }

    std::stringstream trace;  // before the engine, which writes to it until it is gone
    std::unique_ptr<Engine> engine;
};

}  // namespace kolibri::test
