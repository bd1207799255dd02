// The UI layout is kept from frame to frame and laid out again only when something it depends on changed:
// every kind of change must still be seen, and a pointer must land where the element is now.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

namespace {
using Kind = PointerEvent::Kind;

constexpr glm::vec2 SCREEN = DESIGN_SIZE;

// A panel with a child, a hidden element and an element whose group makes it invisible.
constexpr const char* PANEL = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 200]}],
     "children": [{"name": "Child", "components": [{"type": "RectTransform", "sizeDelta": [-20, -20]}]}]},
    {"name": "Hidden", "active": false},
    {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}]}]}])";

// One way of making a kept layout stale. The name becomes the suffix of the generated test, so it
// must be unique and made of letters, digits or underscores. The function edits the live scene in
// place.
struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
};

// Dereferences the result straight away, so the path has to name an object in PANEL. Inactive
// objects are looked up this way too: the Shown case reaches Canvas/Hidden through it.
Object& At(Scene& scene, const char* path) {
    return *scene.Find(path);
}
RectTransform& PanelRect(Scene& scene) {
    return *At(scene, "Canvas/Panel").GetComponent<RectTransform>();
}
}  // namespace

class LayoutCache : public UiFixture, public ::testing::WithParamInterface<Change> {
  protected:
    // Lays the scene out once before each test, which gives the baseline. Without it the layout
    // would never have matched the scene, and a later "not up to date" would say nothing about the
    // change under test.
    void SetUp() override {
        LoadObjects(PANEL);
        layout.Rebuild(Find("Canvas"), SCREEN);
    }
    // The screen is held at the size used in SetUp, so a false result here can only come from the
    // scene.
    bool UpToDate() const { return layout.UpToDate(engine->GetScene(), SCREEN); }

    UiLayout layout;
};

// A plain TEST_F on a parameterised fixture: it runs once, outside the list of changes, and must
// not call GetParam().
TEST_F(LayoutCache, StaysUpToDateWhileNothingChanges) {
    EXPECT_TRUE(UpToDate());
    Step(3);
    EXPECT_TRUE(UpToDate());
    // Nothing in the scene differs at this point. The layout was made for SCREEN, so asking about
    // other dimensions alone has to make it stale.
    EXPECT_FALSE(layout.UpToDate(engine->GetScene(), {1080.0f, 1920.0f})) << "another screen";
}

// Checks both directions. A missed change would leave old places on the screen, and a rebuild that
// failed to record the new state would make the layout look stale for ever after.
TEST_P(LayoutCache, SeesTheChangeAndIsUpToDateAgainOnceLaidOut) {
    GetParam().apply(TheScene());
    EXPECT_FALSE(UpToDate());
    layout.Rebuild(Find("Canvas"), SCREEN);
    EXPECT_TRUE(UpToDate());
}

// Each entry alters one kind of input. Shown matters because an inactive object gets no node in
// the layout, so looking only at the elements already laid out would not notice it appear.
// NewComponent adds a group without touching any rectangle.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutCache,
    ::testing::Values(
        Change{"Size", [](Scene& s) { PanelRect(s).sizeDelta.x += 10.0f; }},
        Change{"Anchor",
               [](Scene& s) {
                   // Pulls the two anchors apart along x, so the panel stretches: its width goes
                   // from 200 to the canvas width plus 200, though sizeDelta is untouched.
                   PanelRect(s).anchorMax = {1.0f, 0.0f};
               }},
        Change{"Position", [](Scene& s) { PanelRect(s).anchoredPosition.y = 300.0f; }},
        Change{"Pivot",
               [](Scene& s) {
                   PanelRect(s).pivot = {0.5f, 0.5f};
               }},
        Change{"Rotation", [](Scene& s) { PanelRect(s).rotation = 15.0f; }},
        Change{"Shown", [](Scene& s) { At(s, "Canvas/Hidden").SetActive(true); }},
        Change{"Hidden", [](Scene& s) { At(s, "Canvas/Panel/Child").SetActive(false); }},
        Change{"FadedIn", [](Scene& s) { At(s, "Canvas/Faded").GetComponent<CanvasGroup>()->alpha = 1.0f; }},
        Change{"GroupOff",
               [](Scene& s) { At(s, "Canvas/Faded").GetComponent<CanvasGroup>()->SetEnabled(false); }},
        Change{"NewChild", [](Scene& s) { s.CreateObject("New", &At(s, "Canvas/Panel")); }},
        Change{"NewComponent", [](Scene& s) { At(s, "Canvas/Panel/Child").AddComponent<CanvasGroup>(); }},
        Change{"Destroyed", [](Scene& s) { s.Destroy(At(s, "Canvas/Panel/Child")); }},
        Change{"Moved",
               [](Scene& s) {
                   // The child keeps its components and their values and only its parent differs,
                   // so comparing fields or counting objects would not reveal this change.
                   At(s, "Canvas/Panel/Child").GetTransform().SetParent(&At(s, "Canvas").GetTransform());
               }},
        Change{"ScaleMode", [](Scene& s) { At(s, "Canvas").GetComponent<Canvas>()->scaleMode = "expand"; }}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutFollowsTheScene : public UiFixture {};

// The button first covers 100 to 200 on both axes, then 300 to 400 by 600 to 700. The point (150,
// 150) lies only in the old place and (350, 650) only in the new one, so the two presses tell a
// stale layout from a current one.
TEST_F(LayoutFollowsTheScene, AButtonMovedBetweenFramesIsClickedWhereItIsNow) {
    LoadObjects(R"([{"name": "Target", "components": [{"type": "Listener"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}], "children": [
        {"name": "Button", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Target", "method": "Ping"}]}]}]}])");
    // Runs frames with the button still in its first place, so that there is an earlier layout to
    // go stale before the move.
    Step(2);
    Find("Canvas/Button").GetComponent<RectTransform>()->anchoredPosition = {300.0f, 600.0f};
    Step();
    Pointer(Kind::Down, {150, 150});
    Pointer(Kind::Up, {150, 150});
    Step();
    EXPECT_EQ(Get<Listener>("Target").pings, 0) << "the old place is empty now";
    Pointer(Kind::Down, {350, 650});
    Pointer(Kind::Up, {350, 650});
    Step();
    EXPECT_EQ(Get<Listener>("Target").pings, 1);
}

}  // namespace kolibri::test
