// The draggable map on a small canvas: an 800 x 500 map in a 400 x 300 viewport, so it may move 200 pixels
// either way across and 100 up or down. Drags go through the engine's pointer.
#include <gtest/gtest.h>

#include "frontend/Map.h"
#include "frontend/WidgetFixture.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace {
// The viewport spans x 70..470 and y 200..500; its centre is (270, 350).
const char* const MAP = R"([
  {"name": "Viewport", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [70, 200], "sizeDelta": [400, 300]},
     {"type": "Image"}, {"type": "RectMask"}],
   "children": [{"name": "World Map", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [30, 20],
      "sizeDelta": [800, 500]},
     {"type": "Image"},
     {"type": "Map", "MapObj": "Canvas/Viewport/World Map", "Viewport_Dimensions": "Canvas/Viewport"}],
     "children": [{"name": "Pin", "components": [{"type": "Image"},
       {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [100, 0],
        "sizeDelta": [40, 40]}]}]}]}])";
constexpr glm::vec2 CENTRE{270.0f, 350.0f};
}  // namespace

class MapDrag : public WidgetFixture {
  protected:
    void SetUp() override { LoadCanvas(MAP); }
    glm::vec2 MapAt() { return Get<RectTransform>("Canvas/Viewport/World Map").anchoredPosition; }
};

TEST_F(MapDrag, StartsCentredAndLogsHowFarItMayMove) {
    EXPECT_EQ(MapAt(), glm::vec2(0.0f));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"100  200"});
    const auto& map = Get<Map>("Canvas/Viewport/World Map");
    EXPECT_EQ(map.HorizontalPixel, 200.0f);
    EXPECT_EQ(map.VerticalPixel, 100.0f);
}

TEST_F(MapDrag, FollowsTheDragAndIgnoresAPlainPress) {
    Tap(CENTRE);
    EXPECT_EQ(MapAt(), glm::vec2(0.0f));
    Drag(CENTRE, CENTRE + glm::vec2(-60.0f, 30.0f), 3);
    EXPECT_EQ(MapAt(), glm::vec2(-60.0f, 30.0f));
}

struct ClampCase {
    const char* name;
    glm::vec2 stroke;  // each of three strokes from the viewport's centre
    glm::vec2 expected;
};

class MapClamp : public MapDrag, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(MapClamp, StopsAtTheEdgeSoTheViewportStaysCovered) {
    for (int i = 0; i < 3; ++i) Drag(CENTRE, CENTRE + GetParam().stroke, 4);
    EXPECT_EQ(MapAt(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sides, MapClamp,
                         ::testing::Values(ClampCase{"Left", {-150, 0}, {-200, 0}},
                                           ClampCase{"Right", {150, 0}, {200, 0}},
                                           ClampCase{"Up", {0, -120}, {0, -100}},
                                           ClampCase{"Down", {0, 120}, {0, 100}},
                                           ClampCase{"Corner", {150, -120}, {200, -100}}),
                         CaseName());

TEST_F(MapDrag, ADragOnSomethingElseOnTheMapMovesNothing) {
    // Across the 40-pixel pin and no further, so the pointer stays on it.
    const glm::vec2 pin = CENTRE + glm::vec2(100.0f, 0.0f);
    Drag(pin - glm::vec2(15.0f, 0.0f), pin + glm::vec2(15.0f, 0.0f), 3);
    EXPECT_EQ(MapAt(), glm::vec2(0.0f));
    EXPECT_EQ(Get<RectTransform>("Canvas/Viewport/World Map/Pin").anchoredPosition, glm::vec2(100.0f, 0.0f));
}

TEST_F(MapDrag, ADragOffEveryElementSaysSoAndMovesNothing) {
    TakeLog();
    Drag(CENTRE, {270.0f, 900.0f});
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"out of bounds"});
    EXPECT_EQ(MapAt(), glm::vec2(0.0f));
}

TEST_F(MapDrag, ThePartOfTheMapCutAwayByTheViewportCannotBeGrabbed) {
    Drag({40.0f, 350.0f}, {140.0f, 350.0f});  // over the map's left part, outside the viewport
    EXPECT_EQ(MapAt(), glm::vec2(0.0f));
}

}  // namespace kolibri::test
