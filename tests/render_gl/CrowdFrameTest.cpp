// A match in the final, its stands full, stepped and drawn in a real window: once the first frames have
// set everything up, a frame of the engine and the renderer allocates nothing, cheering included, and
// the spectators are drawn as a handful of instanced batches, not one draw per figure, those far from the
// camera as stand-ins.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/GameSetup.h"
#include "match/GameManager.h"
#include "match/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/render/Renderer.h"
#include "platform/host/render/SceneRenderer.h"
#include "platform/host/window/Window.h"
#include "platform/render/DrawBatcher.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/VisitorSpawner.h"
#include "render_gl/AllocationCounter.h"

namespace kolibri::test {

namespace {
constexpr float ASPECT = DESIGN_SIZE.x / DESIGN_SIZE.y;
}  // namespace

class CrowdFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            app::WindowDesc desc;
            desc.title = "Kolibri crowd frame";
            desc.vsync = false;
            window = std::make_unique<app::Window>(desc);
            renderer = std::make_unique<render::Renderer>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL window: " << e.what();
        }
        renderer->SetBackbuffer(window->DrawableSize());
        engine = std::make_unique<Engine>(KOLIBRI_ASSETS_DIR, 3);
        engine->SetQuiet(true);
        engine->SetStore(&store);
        ConfigureGame(*engine);
        Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 2);
        engine->Scenes().LoadNow("Match");
        scene = std::make_unique<render::SceneRenderer>(*renderer);
    }
    // A whole frame, drawn; or only its CPU half (the draw list and its batches), which is all that
    // changes while the crowd reacts and spares the software rasteriser.
    void Frame(bool draw = true) {
        engine->Step(STEP_SECONDS, [&] {
            if (draw) {
                scene->Render(engine->GetScene(), ASPECT);
            } else {
                scene->Prepare(engine->GetScene(), ASPECT);
                batcher.Build(scene->Items(), scene->Frame().cameraPos);
            }
        });
    }
    long AllocationsOver(int frames, bool draw = true) {
        const long before = render::testing::AllocationCount();
        for (int i = 0; i < frames; ++i) Frame(draw);
        return render::testing::AllocationCount() - before;
    }

    SettingsStore store{SettingsStore::IN_MEMORY};
    std::unique_ptr<app::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<render::SceneRenderer> scene;
    render::DrawBatcher batcher;
};

TEST_F(CrowdFrame, SteadyFramesWithAFullCrowdAllocateNothingEvenWhileItCheers) {
    const VisitorSpawner& stands = *engine->GetScene().FindComponent<VisitorSpawner>();
    // The start screen with its serve bar stilled: only the crowd and the scene are moving.
    engine->GetScene().FindComponent<Player>()->SetEnabled(false);
    Frame();
    ASSERT_GE(stands.anims.size(), 300u);
    // The driver compiles its shaders and the buffers grow during the first frames.
    for (int quiet = 0, frames = 0; quiet < 5; quiet = AllocationsOver(1) == 0 ? quiet + 1 : 0)
        ASSERT_LT(++frames, 60) << "frames keep allocating";
    EXPECT_EQ(AllocationsOver(30), 0) << "half a second of an idle crowd, drawn";
    AllocationsOver(1, false);  // the CPU half's own batcher grows once
    EXPECT_EQ(AllocationsOver(60, false), 0);
    VisitorSpawner& crowd = *engine->GetScene().FindComponent<VisitorSpawner>();
    // The first reaction of each kind makes each controller's entries for its parameter and trigger.
    crowd.Cheer();
    crowd.Disbelief();
    AllocationsOver(200, false);
    const long before = render::testing::AllocationCount();
    crowd.Cheer();
    crowd.Disbelief();
    EXPECT_EQ(render::testing::AllocationCount() - before, 0) << "cheering only sets parameters";
    EXPECT_EQ(AllocationsOver(200, false), 0) << "the reactions playing out and the idles coming back";
    EXPECT_EQ(AllocationsOver(10), 0) << "drawn again";
}

TEST_F(CrowdFrame, SpectatorsAreDrawnInAFewInstancedBatches) {
    Frame();
    Frame();
    const std::size_t spectators = engine->GetScene().FindComponent<VisitorSpawner>()->anims.size();
    ASSERT_GE(spectators, 300u);
    const render::RenderStats& stats = renderer->Stats();
    // The stadium and the players take their own draws; drawn one by one, the spectators alone would take
    // more than one each.
    EXPECT_LT(static_cast<std::size_t>(stats.drawCalls), spectators / 2)
        << "one draw per piece of the figure, not per figure";
}

TEST_F(CrowdFrame, SpectatorsFarFromTheCameraAreDrawnAsStandIns) {
    Frame();
    scene->Render(engine->GetScene(), ASPECT);
    const render::RenderStats standIns = renderer->Stats();
    // The same frame with every spectator in full.
    render::RendererSettings allFull;
    allFull.standInFigurePixels = 0.0f;
    render::Renderer fullRenderer(allFull);
    fullRenderer.SetBackbuffer(window->DrawableSize());
    render::SceneRenderer fullScene(fullRenderer);
    fullScene.Render(engine->GetScene(), ASPECT);
    const render::RenderStats full = fullRenderer.Stats();
    // The stadium's own triangles are in both; a spectator in full has well over twice a stand-in's.
    EXPECT_LT(standIns.triangles * 3, full.triangles * 2);
    EXPECT_LT(standIns.items, full.items);
}

}  // namespace kolibri::test
