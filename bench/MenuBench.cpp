// Cost of the menu front end per frame at 1080 x 1920, with the light theme up and its store open: the
// headless engine frame (about 1 500 objects, most of them in hidden panels), one UI layout pass, and a
// layout pass plus painting into an ImGui draw list.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "PaintContext.h"
#include "frontend/GameSetup.h"
#include "platform/app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/ui/UiPainter.h"
#include "platform/ui/UiLayout.h"

namespace {

using kolibri::bench::PAINT_SCREEN;

// Brings a headless engine to the open store by clicking through the menu as a player would.
// Construction is slow, so the benchmarks do it once, before their timed loops.
class OpenStore {
  public:
    OpenStore() : engine(KOLIBRI_ASSETS_DIR, 3) {
        engine.SetQuiet(true);
        engine.GetInput().SetScreenSize(PAINT_SCREEN);
        kolibri::ConfigureGame(engine);
        engine.Scenes().LoadNow("Menu");
        engine.Step(kolibri::STEP_SECONDS);
        Click("Canvas/Starting page/Play");
        // The theme buttons are clicked only after these frames, which give the scene time to move
        // on from the starting page.
        for (int i = 0; i < 210; ++i) engine.Step(kolibri::STEP_SECONDS);
        Click("Canvas/Theme select/Light");
        Click("Canvas/Menu light/Sections/Store");
        // Lets the menu react to the clicks and settle before anything is measured.
        for (int i = 0; i < 30; ++i) engine.Step(kolibri::STEP_SECONDS);
    }
    kolibri::Engine& Engine() { return engine; }

  private:
    void Click(const std::string& path) {
        // Builds a one-line script, such as "0 click Canvas/Theme select/Light", and applies it at
        // time 0.0, so the click is due at once.
        kolibri::InputScript::Parse("0 click " + path + "\n", "bench").Apply(engine, 0.0);
    }
    kolibri::Engine engine;
};

void BM_MenuEngineFrame(benchmark::State& state) {
    OpenStore menu;
    for (auto _ : state) menu.Engine().Step(kolibri::STEP_SECONDS);
}
BENCHMARK(BM_MenuEngineFrame);

// The scene is not stepped between passes, so each one lays out the same state, and the UiLayout
// object is reused.
void BM_MenuUiLayout(benchmark::State& state) {
    OpenStore menu;
    kolibri::UiLayout layout;
    for (auto _ : state) {
        layout.Rebuild(menu.Engine().GetScene(), PAINT_SCREEN);
        benchmark::DoNotOptimize(layout.Nodes().data());
    }
    state.counters["elements"] = static_cast<double>(layout.Nodes().size());
}
BENCHMARK(BM_MenuUiLayout);

void BM_MenuUiLayoutAndPaint(benchmark::State& state) {
    OpenStore menu;
    // Must come before the painter and the first NewFrame(): it creates the ImGui context and owns
    // the fonts the painter is given.
    kolibri::bench::PaintContext paint(PAINT_SCREEN);
    const kolibri::UiPainter painter(paint.Fonts());
    kolibri::UiLayout layout;
    int vertices = 0;
    int commands = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        layout.Rebuild(menu.Engine().GetScene(), PAINT_SCREEN);
        painter.Paint(layout, list);
        // Read before EndFrame(), while the list belongs to the current frame. The counters report
        // the last pass.
        vertices = list.VtxBuffer.Size;
        commands = list.CmdBuffer.Size;
        // Closes the frame so that the next NewFrame() is legal; Render() is not needed, as
        // nothing is submitted to a GPU.
        ImGui::EndFrame();
    }
    state.counters["vertices"] = vertices;
    state.counters["draw_commands"] = commands;
}
BENCHMARK(BM_MenuUiLayoutAndPaint);

}  // namespace
