// The layout pass: anchors, pivots and sizes at several screen aspects, canvas scale modes, elements that
// fill their parent, opacity multiplied down groups and animations, and animation transforms.
#include <gtest/gtest.h>

#include "platform/data/DataError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

namespace {

// A portrait canvas designed at 540 x 960 with three kinds of placement.
constexpr const char* ANCHORED = R"([{"name": "Canvas", "components": [
      {"type": "Canvas", "referenceResolution": [540, 960], "scaleMode": "shrink"}],
    "children": [
      {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "pivot": [1, 0], "anchoredPosition": [-20, 20], "sizeDelta": [80, 80]}]},
      {"name": "Strip", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [-40, 100]}]},
      {"name": "Middle", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "sizeDelta": [200, 100]}],
       "children": [{"name": "Filler"}]}]}])";
}  // namespace

struct AnchorCase {
    const char* name;
    glm::vec2 screen;
    const char* path;
    // In screen pixels, after the canvas scale is applied.
    UiRect expected;
};

class Anchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

// Checks the rectangle of one element after a layout pass at the given screen size, with a small
// tolerance because the scales are fractions.
TEST_P(Anchors, PlaceEachElementWhereItsAnchorsPutItOnThisScreen) {
    const AnchorCase& c = GetParam();
    LoadObjects(ANCHORED);
    // The layout is a temporary, so this picks the NodeOf overload that returns a copy, and the
    // rectangle is copied out before both are gone.
    const UiRect r = NodeOf(Layout(c.screen), c.path).rect;
    EXPECT_NEAR(r.min.x, c.expected.min.x, UI_TOLERANCE);
    EXPECT_NEAR(r.min.y, c.expected.min.y, UI_TOLERANCE);
    EXPECT_NEAR(r.max.x, c.expected.max.x, UI_TOLERANCE);
    EXPECT_NEAR(r.max.y, c.expected.max.y, UI_TOLERANCE);
}

// At the reference size Strip spans 540 - 40 = 500 px and ends 10 px above the bottom, at 950. At
// scale 2 on the tall phone it is 1000 px wide and ends at 2400 - 20 = 2380. On the tablet the
// scale is the smaller of 1200 / 540 and 1536 / 960, so Corner's right edge is 1200 - 20 * 1.6 =
// 1168.
INSTANTIATE_TEST_SUITE_P(
    TwoAspects, Anchors,
    ::testing::Values(
        AnchorCase{"CornerAtReference", {540, 960}, "Canvas/Corner", {{440, 20}, {520, 100}}},
        AnchorCase{"StripAtReference", {540, 960}, "Canvas/Strip", {{20, 850}, {520, 950}}},
        AnchorCase{"MiddleAtReference", {540, 960}, "Canvas/Middle", {{170, 430}, {370, 530}}},
        AnchorCase{"FillerAtReference", {540, 960}, "Canvas/Middle/Filler", {{170, 430}, {370, 530}}},
        // 9:20 is taller than the reference: the width sets the scale (2) and the extra height goes between.
        AnchorCase{"CornerOnATallPhone", {1080, 2400}, "Canvas/Corner", {{880, 40}, {1040, 200}}},
        AnchorCase{"StripOnATallPhone", {1080, 2400}, "Canvas/Strip", {{40, 2180}, {1040, 2380}}},
        AnchorCase{"MiddleOnATallPhone", {1080, 2400}, "Canvas/Middle", {{340, 1100}, {740, 1300}}},
        // 3:4 is wider: the height sets the scale (1.6) and the corner element still hugs the corner.
        AnchorCase{"CornerOnATablet", {1200, 1536}, "Canvas/Corner", {{1040, 32}, {1168, 160}}},
        AnchorCase{"StripOnATablet", {1200, 1536}, "Canvas/Strip", {{32, 1360}, {1168, 1520}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* mode;
    float expected;
};

class ScaleModes : public ::testing::TestWithParam<ScaleCase> {};

// ScaleFor is static and needs no engine or scene, so this suite runs on the plain gtest base.
TEST_P(ScaleModes, PickTheFactorTheModeNames) {
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1080, 2400}, {540, 960}, GetParam().mode), GetParam().expected);
}

// The width ratio is 1080 / 540 = 2 and the height ratio 2400 / 960 = 2.5. Shrink takes the
// smaller one, so the design fits whole, and expand takes the larger.
INSTANTIATE_TEST_SUITE_P(TallPhone, ScaleModes,
                         ::testing::Values(ScaleCase{"matchWidth", 2.0f}, ScaleCase{"matchHeight", 2.5f},
                                           ScaleCase{"shrink", 2.0f}, ScaleCase{"expand", 2.5f}));

TEST_F(UiFixture, AnUnknownScaleModeIsADataError) {
    WriteScene(
        "Bad",
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "fit"}]}]})");
    try {
        // The scene is loaded directly here, so the exception reaches this test instead of a
        // helper.
        engine->Scenes().LoadNow("Bad");
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        // The message has to name both the field and the rejected value, so that whoever edits the
        // scene can find it.
        EXPECT_NE(std::string(e.what()).find("scaleMode: unknown mode 'fit'"), std::string::npos) << e.what();
    }
}

// The root's name is enough to make it a canvas. At 1080 x 1920 both ratios are 2, so the 100 x 50
// box comes out as 200 x 100.
TEST_F(UiFixture, ARootNamedCanvasWithoutACanvasComponentIsLaidOutAtTheReferenceScale) {
    LoadObjects(R"([{"name": "Canvas", "children": [{"name": "Box", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 50]}]}]},
        {"name": "World"}])");
    const UiLayout layout = Layout({1080, 1920});
    EXPECT_EQ(NodeOf(layout, "Canvas/Box").rect, (UiRect{{0, 0}, {200, 100}}));
    EXPECT_EQ(layout.Find(Find("World")), nullptr) << "objects outside a canvas are not UI";
}

// A tree with one branch for each rule: nested groups, a fully transparent group and an inactive
// object.
class GroupOpacity : public UiFixture {
  protected:
    GroupOpacity() {
        LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
                {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.4, "interactable": false}],
                 "children": [{"name": "Leaf"}]},
                {"name": "Hidden", "components": [{"type": "CanvasGroup", "alpha": 0}],
                 "children": [{"name": "Under"}]},
                {"name": "Off", "active": false}]}]}])");
    }
};

TEST_F(GroupOpacity, MultipliesDownTheTreeAndCarriesTheInteractableSwitch) {
    const UiLayout layout = Layout();
    EXPECT_FLOAT_EQ(NodeOf(layout, "Canvas/Panel").alpha, 0.5f);
    // Leaf has no group of its own and takes the product of those above it, 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(NodeOf(layout, "Canvas/Panel/Inner/Leaf").alpha, 0.2f);
    EXPECT_TRUE(NodeOf(layout, "Canvas/Panel").interactable);
    // The switch on Inner reaches its descendants but not Panel above it.
    EXPECT_FALSE(NodeOf(layout, "Canvas/Panel/Inner/Leaf").interactable);
}

TEST_F(GroupOpacity, LeavesOutTransparentAndInactiveSubtrees) {
    const UiLayout layout = Layout();
    // The inner Find looks in the scene, where the object still exists; the layout gives null
    // because it made no node for it.
    EXPECT_EQ(layout.Find(Find("Canvas/Panel/Hidden/Under")), nullptr);
    EXPECT_EQ(layout.Find(Find("Canvas/Panel/Off")), nullptr);
}

TEST_F(UiFixture, AnAnimatedScaleGrowsTheElementAndItsChildrenAboutItsPivot) {
    // The template is written before the scene loads, since the Animator names it as its
    // controller and the first frame already runs. No trigger is fired: the "initial" entries
    // alone must set the scale and the offset.
    WriteTemplate("UI animations/grow", R"({"initial": [{"property": "scale", "to": 2},
                                                        {"property": "offset", "to": [10, 0]}]})");
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Box", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [50, 20]},
            {"type": "Animator", "controller": "grow"}, {"type": "UiAnimation"}],
         "children": [{"name": "Child", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
             "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [10, 10]}]}]}]}])");
    const UiLayout layout = Layout({1080, 1920});
    const UiNode& box = NodeOf(layout, "Canvas/Box");
    // The canvas scale is 2, so the place (100, 100) becomes (200, 200), and the offset of 10 adds
    // 20 px to x. The rectangle keeps its unscaled size of 100 x 40; the animation's scale shows
    // only through ToScreen.
    EXPECT_EQ(box.rect, (UiRect{{220, 200}, {320, 240}})) << "the offset moves the laid-out place";
    // Doubled about the pivot at (220, 200), the far corner (320, 240) moves to (420, 280).
    EXPECT_EQ(box.ToScreen(box.rect.max), glm::vec2(420, 280));
    const UiNode& child = NodeOf(layout, "Canvas/Box/Child");
    // The child's own rectangle is x 300..320 and y 220..240. Its near corner is 80 and 20 px from
    // the parent's pivot, which doubles to 160 and 40.
    EXPECT_EQ(child.ToScreen(child.rect.min), glm::vec2(380, 240));
    // Contains takes a screen point and has to undo the parent's scale, or taps would miss an
    // element where it is drawn.
    EXPECT_TRUE(child.Contains({400, 270}));
    EXPECT_FALSE(child.Contains({315, 235})) << "where the child would be without the parent's scale";
}

struct SizeCase {
    const char* name;
    glm::vec2 screen;
    const char* path;
    // In reference pixels, so a fixed size stays the same on a bigger screen.
    glm::vec2 expected;
};

class RectSizes : public UiFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RectSizes, AreInReferencePixelsThroughStretchedParents) {
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "sizeDelta": [300, 200]}],
         "children": [{"name": "Filler", "children": [{"name": "Inset", "components": [
            {"type": "RectTransform", "sizeDelta": [-20, -40]}]}]}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
            "sizeDelta": [-40, 80]}]}]}])");
    // Size() is asked of the component without a layout made here, so the screen size has to be
    // set on the engine's input first.
    engine->GetInput().SetScreenSize(GetParam().screen);
    const glm::vec2 size = Get<RectTransform>(GetParam().path).Size();
    EXPECT_NEAR(size.x, GetParam().expected.x, UI_TOLERANCE);
    EXPECT_NEAR(size.y, GetParam().expected.y, UI_TOLERANCE);
}

// Filler has no RectTransform and takes the box's 300 x 200, from which Inset takes 20 and 40 to
// give 280 x 160. On 1080 x 1440 the scale is 1.5, so the canvas is 1080 / 1.5 = 720 wide and Bar
// measures 720 - 40 = 680.
INSTANTIATE_TEST_SUITE_P(
    Elements, RectSizes,
    ::testing::Values(SizeCase{"FixedBox", {540, 960}, "Canvas/Box", {300, 200}},
                      SizeCase{"FixedOnABigScreen", {1080, 1920}, "Canvas/Box", {300, 200}},
                      SizeCase{"InsetThroughAnElementThatFillsItsParent",
                               {540, 960},
                               "Canvas/Box/Filler/Inset",
                               {280, 160}},
                      SizeCase{"StretchedAcrossTheReferenceWidth", {540, 960}, "Canvas/Bar", {500, 80}},
                      // A wider screen than the reference: the canvas shrinks to its height, so it is wider.
                      SizeCase{"StretchedAcrossAWiderCanvas", {1080, 1440}, "Canvas/Bar", {680, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace kolibri::test

namespace kolibri::test {

// A banner's band at the bottom (or a notch's at the top) shortens every canvas: bottom-anchored elements
// rise above it and the canvas scales to what is left, so everything that fitted still fits.
TEST_F(UiFixture, ScreenInsetsShortenEveryCanvasByTheirBands) {
    LoadObjects(ANCHORED);
    engine->SetScreenInsets({0.0f, 50.0f});  // 75 px of a 540 px wide screen
    // The band leaves 960 - 75 = 885 px of height. That ratio is below the width's ratio of 1, so
    // it sets the scale under "shrink".
    const float unit = 885.0f / 960.0f;
    UiLayout layout = Layout({540, 960});
    // Strip hangs from the bottom edge, which is now at 885, with its 10 px gap scaled as well.
    EXPECT_NEAR(NodeOf(layout, "Canvas/Strip").rect.max.y, 885.0f - 10.0f * unit, UI_TOLERANCE);
    EXPECT_NEAR(NodeOf(layout, "Canvas/Corner").rect.min.y, 20.0f * unit, UI_TOLERANCE);

    // The new insets replace the old ones, so the bottom band is gone and 930 px remain below the
    // top band.
    engine->SetScreenInsets({20.0f, 0.0f});  // 30 px at the top
    // The scene and the screen size are the same as before, so the check for a stale layout has to
    // compare the insets too. Without that, elements would stay under the band.
    EXPECT_FALSE(layout.UpToDate(TheScene(), {540, 960})) << "a new band is a new layout";
    layout.Rebuild(TheScene(), {540, 960});
    // A band at the top moves the canvas origin down: Corner starts at 30 px plus its own gap of
    // 20 * 0.96875 = 19.375 px.
    EXPECT_NEAR(NodeOf(layout, "Canvas/Corner").rect.min.y, 30.0f + 20.0f * 930.0f / 960.0f, UI_TOLERANCE);
    EXPECT_NEAR(NodeOf(layout, "Canvas/Strip").rect.max.y, 960.0f - 10.0f * 930.0f / 960.0f, UI_TOLERANCE);
}

// "Ads" sorts above "Canvas", and each has a fade. Both fades start out of effect, one transparent
// and the other inactive, so a test can switch them on one by one.
class ScreenFades : public UiFixture {
  protected:
    ScreenFades() {
        LoadObjects(R"([
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Button"},
                {"name": "Fade", "components": [{"type": "ScreenFade"}, {"type": "CanvasGroup", "alpha": 0}]},
                {"name": "After"}]},
            {"name": "Ads", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
                {"name": "Notice", "children": [{"name": "Text"}]},
                {"name": "Dim", "active": false, "components": [{"type": "ScreenFade"}],
                 "children": [{"name": "Spinner"}]}]}])");
    }
    // The path must exist in the scene; what is asked is whether the layout made a node for it.
    bool Shown(const UiLayout& layout, const std::string& path) { return layout.Find(Find(path)) != nullptr; }
};

TEST_F(ScreenFades, HideWhatIsDrawnAfterThemWhileTheyShowFadesAside) {
    EXPECT_TRUE(Shown(Layout(), "Ads/Notice/Text")) << "a transparent fade hides nothing";

    // A partly opaque fade already hides what comes after it; it need not cover the screen fully.
    Get<CanvasGroup>("Canvas/Fade").alpha = 0.3f;
    Find("Ads/Dim").SetActive(true);
    const UiLayout layout = Layout();
    EXPECT_TRUE(Shown(layout, "Canvas/Button"));
    EXPECT_FALSE(Shown(layout, "Canvas/After")) << "drawn after the fade in its own canvas";
    // The hiding carries on into canvases drawn later, and a hidden element takes its children
    // with it.
    EXPECT_FALSE(Shown(layout, "Ads/Notice"));
    EXPECT_FALSE(Shown(layout, "Ads/Notice/Text"));
    // Stops the test here if the node is missing, as the lines below read it.
    ASSERT_TRUE(Shown(layout, "Ads/Dim/Spinner")) << "a fade above, with its insides, still shows";
    const UiNode& spinner = NodeOf(layout, "Ads/Dim/Spinner");
    // The parent index refers to the list without the hidden nodes. Comparing addresses shows that
    // it still points at Dim after Notice and Text were left out before it.
    EXPECT_EQ(&layout.Nodes()[static_cast<std::size_t>(spinner.parent)], &NodeOf(layout, "Ads/Dim"));
}

}  // namespace kolibri::test
