// Keeping the game's shape inside any window: the viewport in drawable pixels, and the mapping between
// window points and the game's pixels that pointer input and the UI go through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "platform/core/EngineDefaults.h"
#include "platform/render/Viewport.h"
#include "support/CaseName.h"
#include "support/Near.h"

namespace kolibri::render {
namespace {

using test::CaseName;
using test::PrintTo;

struct FitCase {
    glm::ivec2 drawable;
    float aspect;
    Viewport expected;
};

class FitAspectTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitAspectTest, CentresTheLargestRectangleOfTheAspect) {
    EXPECT_EQ(FitAspect(GetParam().drawable, GetParam().aspect), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitAspectTest,
    ::testing::Values(FitCase{{540, 960}, 0.5625f, {0, 0, 540, 960}},       // exact
                      FitCase{{1920, 1080}, 0.5625f, {656, 0, 608, 1080}},  // wide: bars left and right
                      FitCase{{540, 1200}, 0.5625f, {0, 120, 540, 960}},    // tall: bars above and below
                      FitCase{{0, 0}, 0.5625f, {0, 0, 0, 0}},               // minimised
                      FitCase{{800, 600}, 0.0f, {0, 0, 800, 600}}));        // no aspect: all of it

constexpr glm::vec2 GAME = DESIGN_SIZE;

struct MapCase {
    const char* name;
    glm::ivec2 window;    // points
    glm::ivec2 drawable;  // pixels
    glm::vec2 point;      // a window point
    glm::vec2 game;       // the game pixel it lands on
};

class LetterboxMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(LetterboxMapping, TakesAWindowPointToItsGamePixelAndBack) {
    const MapCase& c = GetParam();
    const Letterbox box = FitLetterbox(c.window, c.drawable, GAME);
    const glm::vec2 game = box.ToGame(c.point);
    EXPECT_LT(glm::distance(game, c.game), 1e-3f) << "landed on (" << game.x << ", " << game.y << ")";
    const glm::vec2 back = box.ToWindow(c.game);
    EXPECT_LT(glm::distance(back, c.point), 1e-3f) << "came back at (" << back.x << ", " << back.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxMapping,
    ::testing::Values(MapCase{"ExactTopLeft", {540, 960}, {540, 960}, {0, 0}, {0, 0}},
                      MapCase{"ExactBottomRight", {540, 960}, {540, 960}, {540, 960}, {540, 960}},
                      MapCase{"DoubleSizeCentre", {1080, 1920}, {1080, 1920}, {540, 960}, {270, 480}},
                      MapCase{"HighDensityCentre", {540, 960}, {1080, 1920}, {270, 480}, {270, 480}},
                      MapCase{"HighDensityCorner", {540, 960}, {1080, 1920}, {540, 960}, {540, 960}},
                      MapCase{"WideLeftEdgeOfTheGame", {1920, 1080}, {1920, 1080}, {656, 0}, {0, 0}},
                      MapCase{"WideRightEdgeOfTheGame", {1920, 1080}, {1920, 1080}, {1264, 1080}, {540, 960}},
                      MapCase{"WideInTheLeftBar", {1920, 1080}, {1920, 1080}, {328, 540}, {-291.31579f, 480}},
                      MapCase{"TallTopOfTheGame", {540, 1200}, {540, 1200}, {0, 120}, {0, 0}},
                      MapCase{"TallBottomOfTheGame", {540, 1200}, {540, 1200}, {540, 1080}, {540, 960}},
                      MapCase{"TallInTheTopBar", {540, 1200}, {540, 1200}, {270, 60}, {270, -60}},
                      // 241 spare rows: 120 below the game as GL counts them, so 121 above it in the window.
                      MapCase{"OddLeftoverTopOfTheGame", {540, 1201}, {540, 1201}, {0, 121}, {0, 0}},
                      MapCase{
                          "OddLeftoverBottomOfTheGame", {540, 1201}, {540, 1201}, {540, 1081}, {540, 960}},
                      MapCase{"HighDensityWideCentre", {960, 540}, {1920, 1080}, {480, 270}, {270, 480}}),
    CaseName());

struct WindowFitCase {
    const char* name;
    glm::ivec2 usable;
    glm::ivec2 frame;
    glm::ivec2 expected;
};

class WindowFit : public ::testing::TestWithParam<WindowFitCase> {};

TEST_P(WindowFit, IsTheLargestWindowOfTheGamesShapeTheDisplayHolds) {
    const WindowFitCase& c = GetParam();
    const glm::ivec2 size = FitWindow(c.usable, c.frame, GAME.x / GAME.y);
    EXPECT_EQ(size, c.expected) << size.x << " x " << size.y;
    EXPECT_LE(size.x + c.frame.x, std::max(c.usable.x, 1 + c.frame.x));
    EXPECT_LE(size.y + c.frame.y, std::max(c.usable.y, 1 + c.frame.y));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(
        // A landscape laptop: the height decides; 720 rows minus a 40-row panel would cut the game off at
        // its own size.
        WindowFitCase{"LandscapeWithPanel", {1280, 680}, {0, 0}, {383, 680}},
        WindowFitCase{"LandscapeWithTitleBar", {1280, 680}, {2, 32}, {365, 648}},
        WindowFitCase{"FullHdLandscape", {1920, 1040}, {0, 0}, {585, 1040}},
        // A portrait screen of exactly the game's shape takes it whole, even above the game's own size.
        WindowFitCase{"PortraitExact", {1080, 1920}, {0, 0}, {1080, 1920}},
        // Narrower than the game's shape: the width decides.
        WindowFitCase{"PortraitNarrow", {720, 1600}, {0, 0}, {720, 1280}},
        WindowFitCase{"Tiny", {9, 16}, {0, 0}, {9, 16}},
        // A frame as large as the display still leaves a window to see.
        WindowFitCase{"FrameFillsTheDisplay", {100, 100}, {100, 100}, {1, 1}},
        WindowFitCase{"NoDisplayArea", {0, 0}, {0, 0}, {1, 1}}),
    test::CaseName());

TEST(LetterboxMapping, AMinimisedWindowStillMapsToFiniteGamePixels) {
    for (const glm::ivec2 drawable : {glm::ivec2(0, 0), glm::ivec2(540, 0), glm::ivec2(0, 960)}) {
        const glm::vec2 game = FitLetterbox(drawable, drawable, GAME).ToGame({10.0f, 10.0f});
        EXPECT_TRUE(std::isfinite(game.x) && std::isfinite(game.y)) << drawable.x << " x " << drawable.y;
    }
}

}  // namespace
}  // namespace kolibri::render
