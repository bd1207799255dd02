// Rect masks: a masked element's descendants are cut to its rectangle, for drawing and for the pointer,
// masks inside masks cut to their overlap, and the cut follows an animated scale.
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiInput.h"

namespace kolibri::test {

namespace {
constexpr float TOLERANCE = 1e-3f;

// A 200 x 100 window at (100, 100) onto a 400 x 400 sheet centred on it; inside the sheet, a smaller
// mask at the window's right half holds a dot. Behind everything, a backdrop.
constexpr const char* WINDOW = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [{"type": "Image"}]},
    {"name": "Window", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "RectMask"}],
     "children": [{"name": "Sheet", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
         "anchorMax": [0.5, 0.5], "sizeDelta": [400, 400]}, {"type": "Image"}],
       "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
           "anchorMax": [0.5, 0.5], "anchoredPosition": [150, 0], "sizeDelta": [200, 400]},
           {"type": "RectMask"}],
         "children": [{"name": "Dot", "components": [{"type": "Image"}]}]}]}]}]}])";

// The label tells which rectangle was wrong, since a failure is reported at a line in this helper.
// EXPECT rather than ASSERT lets all four edges be compared even after one has failed.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, TOLERANCE) << what;
}
}  // namespace

using RectMasks = UiFixture;

// The window spans 100 to 300 by 100 to 200, with its centre at (200, 150). Inner is centred 150
// further along x and is 200 wide, so it spans 250 to 450. Its overlap with the window is 250 to
// 300 by 100 to 200, which is the cut for Dot.
TEST_F(RectMasks, CutDescendantsToTheMaskAndNestedMasksToTheirOverlap) {
    LoadObjects(WINDOW);
    const UiLayout layout = Layout();
    EXPECT_FALSE(NodeOf(layout, "Canvas/Window").clip.has_value()) << "the mask itself is not cut";
    // Stops the test if there is no cut, because the next line dereferences the optional.
    ASSERT_TRUE(NodeOf(layout, "Canvas/Window/Sheet").clip.has_value());
    ExpectRect(*NodeOf(layout, "Canvas/Window/Sheet").clip, {{100, 100}, {300, 200}}, "sheet");
    ASSERT_TRUE(NodeOf(layout, "Canvas/Window/Sheet/Inner/Dot").clip.has_value());
    ExpectRect(*NodeOf(layout, "Canvas/Window/Sheet/Inner/Dot").clip, {{250, 100}, {300, 200}}, "dot");
    EXPECT_FALSE(NodeOf(layout, "Canvas/Backdrop").clip.has_value());
}

TEST_F(RectMasks, ThePointerOnlyFindsWhatTheMaskShows) {
    LoadObjects(WINDOW);
    const UiLayout layout = Layout();
    // Dereferences the hit without a check. That holds for points on the canvas, because Backdrop
    // has no RectTransform and so fills it, leaving something to be found everywhere.
    const auto hit = [&](glm::vec2 p) { return UiInput::HitTest(layout, p)->object->Path(); };
    EXPECT_EQ(hit({150, 150}), "Canvas/Window/Sheet");
    EXPECT_EQ(hit({280, 150}), "Canvas/Window/Sheet/Inner/Dot");
    // The sheet reaches y = 350, but its cut ends at 200, so the pointer falls through to what
    // lies behind.
    EXPECT_EQ(hit({150, 250}), "Canvas/Backdrop") << "the sheet goes on below the window, cut away";
    // Inner runs on to x = 450, but the outer window ends at 300 and limits it.
    EXPECT_EQ(hit({320, 150}), "Canvas/Backdrop") << "and so does the dot's mask, to the right";
}

// Unscaled, the window spans 100 to 200 by 100 to 150. Its pivot is the corner (100, 100), so
// doubling leaves that corner in place and moves the far one to (300, 200).
TEST_F(RectMasks, TheCutFollowsAnAnimatedScaleOfTheMask) {
    // The controller starts in the state Big, whose step sets the scale, so the window is already
    // doubled at the first layout and no trigger is needed.
    WriteTemplate("UI animations/grow",
                  R"({"initial": "Big", "on": {"Big": [{"property": "scale", "to": 2}]}})");
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Window", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [100, 50]}, {"type": "RectMask"},
            {"type": "UiAnimation", "controller": "grow"}],
         "children": [{"name": "Sheet", "components": [{"type": "Image"}]}]}]}])");
    // The cut is given in screen pixels with the mask's scale applied, unlike a node's rect, which
    // leaves an animated scale out.
    ExpectRect(*NodeOf(Layout(), "Canvas/Window/Sheet").clip, {{100, 100}, {300, 200}}, "twice the size");
}

}  // namespace kolibri::test
