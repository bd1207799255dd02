// The game screen's UI over a real scene: a frame in which nothing on the canvas changed draws nothing into
// it, a changed label repaints only around itself, and what is shown is still the whole UI; the developer
// overlay, whose drawing is set up only when it first opens, comes up over the UI and leaves the rest as it
// was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdSandbox.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/GameScreen.h"
#include "platform/host/render/Screenshot.h"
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

    // The window's pixels of one drawn frame, top row first.
    std::vector<std::uint8_t> FramePixels(adsdk::AdSandbox& ads) {
        Step();
        screen->Draw(*engine, ads);
        std::vector<std::uint8_t> pixels =
            render::ReadFramebufferPixels(0, screen->GetWindow().DrawableSize());
        screen->Present();
        return pixels;
    }
    void PressF1() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F1;
        SDL_PushEvent(&e);
        std::vector<InputEvent> events;
        screen->PumpEvents(*engine, events);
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

TEST_F(GameScreenUi, TheDeveloperOverlayOpensOverTheUiAndLeavesTheRestAsItWas) {
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "Image", "color": [0.1, 0.3, 0.6, 1]}]},
        {"name": "Score", "components": [{"type": "Label", "text": "0 - 0", "fontSize": 64},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [200, 20], "sizeDelta": [300, 100]}]}]}])");
    adsdk::AdSandbox ads(*engine, adsdk::AdPolicy{}, 1);
    const glm::ivec2 size = screen->GetWindow().DrawableSize();
    // The overlay's window opens at the top left; the score sits at the bottom right, clear of it.
    const auto differing = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                               int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < size.x; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                                       static_cast<std::size_t>(x)) *
                                      4;
                count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
            }
        return count;
    };
    const std::vector<std::uint8_t> closed = FramePixels(ads);
    PressF1();
    const std::vector<std::uint8_t> open = FramePixels(ads);
    PressF1();
    const std::vector<std::uint8_t> closedAgain = FramePixels(ads);
    EXPECT_GT(differing(closed, open, 0, size.y / 2), size.x * size.y / 20) << "the overlay shows";
    EXPECT_EQ(differing(closed, open, size.y * 3 / 4, size.y), 0) << "the UI around it stays as it was";
    EXPECT_EQ(differing(closed, closedAgain, 0, size.y), 0) << "closed, the screen is the UI's again";
}

}  // namespace kolibri::test
