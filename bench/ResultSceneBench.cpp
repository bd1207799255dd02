// The result scene's costs: an engine frame of the scene headless, and a window frame of it through the
// renderer with the bracket's figure pictures either due (redrawn) or not. Needs a display (Xvfb).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "frontend/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/render/Renderer.h"
#include "platform/host/render/SceneRenderer.h"
#include "platform/host/window/Window.h"
#include "platform/render/RenderTexture.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"

namespace {

using namespace kolibri;

constexpr double BRACKET_SHOWN_AT =
    3.5;  // the bar is full at 3 s; after a semi-final the pictures show at once

// The result scene after a won semi-final, stepped until its bracket is on the screen.
struct ResultScene {
    SettingsStore store{SettingsStore::IN_MEMORY};
    std::unique_ptr<Engine> engine;

    ResultScene() {
        engine = std::make_unique<Engine>(KOLIBRI_ASSETS_DIR, 1);
        engine->SetQuiet(true);
        engine->SetStore(&store);
        ConfigureGame(*engine);
        Write(store, KEY_MATCH, 6);
        Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 1);
        Write(store, KEY_MIDDLE_LAYER_PLAYER_OPPONENT, 3);
        Write(store, KEY_MIDDLE_LAYER_TOP_CHARACTER, 4);
        Write(store, KEY_MIDDLE_LAYER_BOTTOM_CHARACTER, 7);
        Write(store, KEY_MIDDLE_LAYER_WINNER, 1);
        engine->Scenes().LoadNow("Dance scene");
        for (int i = 0; i < static_cast<int>(BRACKET_SHOWN_AT / STEP_SECONDS); ++i)
            engine->Step(STEP_SECONDS);
    }
};

void BM_ResultSceneEngineFrame(benchmark::State& state) {
    ResultScene scene;
    for (auto _ : state) scene.engine->Step(STEP_SECONDS);
}
BENCHMARK(BM_ResultSceneEngineFrame)->Unit(benchmark::kMicrosecond);

// A window frame of the bracket: the first argument 1 redraws every shown picture, 0 only the screen; the
// second is the pictures' size in pixels across (0: the scene's own). glFinish waits for the software
// rasteriser, so the time is the whole frame's.
void BM_ResultSceneWindowFrame(benchmark::State& state) {
    std::unique_ptr<app::Window> window;
    try {
        app::WindowDesc desc;
        desc.title = "Kolibri result bench";
        desc.vsync = false;
        window = std::make_unique<app::Window>(desc);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    render::Renderer renderer;
    renderer.SetBackbuffer(window->DrawableSize());
    render::SceneRenderer sceneRenderer(renderer);
    ResultScene scene;
    const bool redraw = state.range(0) != 0;
    if (const auto across = static_cast<float>(state.range(1)); across > 0.0f)
        for (const auto& o : scene.engine->GetScene().Objects())
            if (auto* picture = o->GetComponent<RenderTexture>())
                picture->size = {across, across * picture->size.y / picture->size.x};
    long pictures = 0;
    for (auto _ : state) {
        if (redraw)
            for (const auto& o : scene.engine->GetScene().Objects())
                if (auto* picture = o->GetComponent<RenderTexture>()) picture->renderedAt = -1.0;
        sceneRenderer.Render(scene.engine->GetScene(), DESIGN_SIZE.x / DESIGN_SIZE.y);
        glFinish();
        pictures += sceneRenderer.PicturesDrawn();
    }
    state.counters["pictures per frame"] =
        benchmark::Counter(static_cast<double>(pictures) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ResultSceneWindowFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 480})
    ->Unit(benchmark::kMillisecond);

}  // namespace
