// Keeping the game's shape inside any window.
#include <gtest/gtest.h>

#include "platform/render/Viewport.h"

namespace kolibri::render {
namespace {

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

}  // namespace
}  // namespace kolibri::render
