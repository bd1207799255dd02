// Cost of the match UI per frame: one layout pass, and a layout pass plus painting into an ImGui draw list,
// with the game panel, scores and the open pause panel showing at 1080 x 1920.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "PaintContext.h"
#include "frontend/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/Messages.h"
#include "platform/host/ui/UiPainter.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiLayout.h"

namespace {

using kolibri::bench::PAINT_SCREEN;

// The match scene with as much of its UI up as it ever shows at once.
class BusyMatch {
  public:
    BusyMatch() : engine(KOLIBRI_ASSETS_DIR, 3), store(kolibri::SettingsStore::IN_MEMORY) {
        engine.SetQuiet(true);
        engine.SetStore(&store);
        kolibri::ConfigureGame(engine);
        engine.Scenes().LoadNow("Match");
        engine.Step(kolibri::STEP_SECONDS);
        kolibri::Scene& scene = engine.GetScene();
        scene.Find("Canvas/Game panel")->SetActive(true);
        scene.Find("Canvas/Score")->SetActive(true);
        kolibri::Send(*scene.Find("GameManager"), "Pause");
        for (int i = 0; i < 60; ++i) engine.Step(kolibri::STEP_SECONDS);
    }
    kolibri::Scene& Scene() { return engine.GetScene(); }

  private:
    kolibri::Engine engine;
    kolibri::SettingsStore store;
};

void BM_UiLayoutOfTheMatch(benchmark::State& state) {
    BusyMatch match;
    kolibri::UiLayout layout;
    for (auto _ : state) {
        layout.Rebuild(match.Scene(), PAINT_SCREEN);
        benchmark::DoNotOptimize(layout.Nodes().data());
    }
}
BENCHMARK(BM_UiLayoutOfTheMatch);

void BM_UiLayoutAndPaintOfTheMatch(benchmark::State& state) {
    BusyMatch match;
    kolibri::bench::PaintContext paint(PAINT_SCREEN);
    const kolibri::UiPainter painter(paint.Fonts());
    kolibri::UiLayout layout;
    int vertices = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        layout.Rebuild(match.Scene(), PAINT_SCREEN);
        painter.Paint(layout, list);
        vertices = list.VtxBuffer.Size;
        ImGui::EndFrame();
    }
    state.counters["vertices"] = vertices;
    state.counters["atlas_px"] = paint.AtlasPixels();
}
BENCHMARK(BM_UiLayoutAndPaintOfTheMatch);

}  // namespace
