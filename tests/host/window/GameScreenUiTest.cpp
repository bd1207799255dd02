// The game screen's UI over a real scene: a frame in which nothing on the canvas changed draws nothing into
// it, a changed label repaints only around itself, and what is shown is still the whole UI.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/adsdk/AdSandbox.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/GameScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFixture.h"

namespace kolibri::test {
namespace {

class GameScreenUi : public UiFixture {
  protected:
    static void SetUpTestSuite() {
        try {
            app::WindowDesc desc;
            desc.title = "Kolibri UI test";
            desc.vsync = false;
            desc.msaaSamples = 0;
            desc.allowOffscreen = true;
            screen = std::make_unique<GameScreen>(desc, DESIGN_SIZE);
        } catch (const app::WindowError& error) {
            skipReason = error.what();
        }
    }
    static void TearDownTestSuite() { screen.reset(); }
    void SetUp() override {
        if (!screen) GTEST_SKIP() << "no window: " << skipReason;
    }

    // One drawn frame of the engine.
    GameScreen::UiRepaint Frame(adsdk::AdSandbox& ads) {
        Step();
        screen->Draw(*engine, ads);
        screen->Present();
        return screen->LastUiRepaint();
    }

    static inline std::unique_ptr<GameScreen> screen;
    static inline std::string skipReason;
};

}  // namespace

TEST_F(GameScreenUi, AnUnchangedFrameRepaintsNothingAndAChangedLabelOnlyItsSurroundings) {
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "Image", "color": [0.1, 0.3, 0.6, 1]}]},
        {"name": "Score", "components": [{"type": "Label", "text": "0 - 0", "fontSize": 64},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [20, 20], "sizeDelta": [300, 100]}]},
        {"name": "Title", "components": [{"type": "Label", "text": "Final", "fontSize": 64},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [20, 700], "sizeDelta": [300, 100]}]}]}])");
    adsdk::AdSandbox ads(*engine, adsdk::AdPolicy{}, 1);
    const GameScreen::UiRepaint first = Frame(ads);
    EXPECT_EQ(first.rects, 1);
    EXPECT_GT(first.vertices, 0);
    for (int i = 0; i < 3; ++i) {
        const GameScreen::UiRepaint still = Frame(ads);
        EXPECT_EQ(still.vertices, 0) << "frame " << i;
        EXPECT_EQ(still.rects, 0);
        EXPECT_EQ(still.tiles, first.tiles) << "the kept canvas is still shown whole";
    }
    Get<Label>("Canvas/Score").text = "15 - 0";
    const GameScreen::UiRepaint changed = Frame(ads);
    EXPECT_EQ(changed.rects, 1);
    EXPECT_GT(changed.vertices, 0);
    // The label's 300 x 100 box or a little more, of the whole 540 x 960 screen.
    EXPECT_GT(changed.pixels, 0);
    EXPECT_LT(changed.pixels, first.pixels / 10);
    EXPECT_EQ(Frame(ads).vertices, 0) << "and then nothing again";
}

}  // namespace kolibri::test
