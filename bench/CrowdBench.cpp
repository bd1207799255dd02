// A match frame with the stands full: the engine and game step (rules, figures, 300-odd spectators'
// animation and the objects on their joints), the draw list the scene turns into, and its batching, each
// timed on the main thread; the GL submission and the rasteriser are not part of it. Needs a display (Xvfb)
// for the meshes' handles; nothing is drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "GlContext.h"
#include "frontend/Autoplay.h"
#include "frontend/GameSetup.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/render/SceneRenderer.h"
#include "platform/render/DrawBatcher.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/VisitorSpawner.h"

namespace {

using namespace kolibri;
using Clock = std::chrono::steady_clock;

constexpr float ASPECT = DESIGN_SIZE.x / DESIGN_SIZE.y;
constexpr int SEED = 3;
constexpr int WARM_UP_FRAMES = 120;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// `round` is "Tournament Match Number": 0 fills half the seats, 2 five in six; -1 leaves the stands empty.
void MatchFrame(benchmark::State& state) {
    bench::GlContext& gl = bench::GlContext::Get();
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const int round = static_cast<int>(state.range(0));
    SettingsStore store(SettingsStore::IN_MEMORY);
    Engine engine(KOLIBRI_ASSETS_DIR, SEED);
    engine.SetQuiet(true);
    engine.SetStore(&store);
    ConfigureGame(engine);
    if (round >= 0) Write(store, KEY_TOURNAMENT_MATCH_NUMBER, round);
    engine.Scenes().LoadNow("Match");
    Scene& live = engine.GetScene();
    if (round < 0) live.FindComponent<VisitorSpawner>()->visitor = {"Character prefabs/Nobody"};
    // The rally goes on for as long as the benchmark runs; the match never ends.
    live.FindComponent<GameManager>()->pointsToWin = 1 << 30;
    render::SceneRenderer scene(*gl.renderer);
    render::DrawBatcher batcher;
    Autoplay bot(SEED);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        bot.BeforeFrame(engine);
        engine.Step(STEP_SECONDS);
        scene.Prepare(engine.GetScene(), ASPECT);
        batcher.Build(scene.Items(), scene.Frame().cameraPos);
    }
    const VisitorSpawner& stands = *live.FindComponent<VisitorSpawner>();
    double stepUs = 0.0, collectUs = 0.0, batchUs = 0.0;
    for (auto _ : state) {
        bot.BeforeFrame(engine);
        const auto t0 = Clock::now();
        engine.Step(STEP_SECONDS);
        const auto t1 = Clock::now();
        scene.Prepare(engine.GetScene(), ASPECT);
        const auto t2 = Clock::now();
        batcher.Build(scene.Items(), scene.Frame().cameraPos);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(batcher.Batches().data());
        stepUs += Micros(t1 - t0);
        collectUs += Micros(t2 - t1);
        batchUs += Micros(t3 - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["spectators"] = static_cast<double>(stands.anims.size());
    state.counters["items"] = static_cast<double>(scene.Items().size());
    state.counters["batches"] = static_cast<double>(batcher.Batches().size());
    state.counters["stepUs"] = stepUs / n;
    state.counters["drawListUs"] = collectUs / n;
    state.counters["batchUs"] = batchUs / n;
    state.counters["totalUs"] = (stepUs + collectUs + batchUs) / n;
}
// Ten seconds of play, so that runs compare frame for frame.
BENCHMARK(MatchFrame)->Arg(-1)->Arg(0)->Arg(2)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
