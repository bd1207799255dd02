// The match scene's UI on the real assets: every animated element has its animation data, taps on the
// pause and resume buttons go through the engine's pointer input, the countdown counts, and the controls
// stay on screen and apart at any phone or tablet aspect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiAnimationSet.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

namespace {
// The element's corners on screen, through any animation transform.
UiRect ScreenRect(const UiNode& n) {
    // Opposite corners are transformed one by one and then sorted with min and max, because a
    // transform can flip an axis and turn the smaller corner into the larger. Contains and Overlap
    // rely on min being the smaller.
    const glm::vec2 a = n.ToScreen(n.rect.min);
    const glm::vec2 b = n.ToScreen(n.rect.max);
    return {glm::min(a, b), glm::max(a, b)};
}

// The comparisons are strict, so rectangles that merely share an edge don't overlap: spans 0 to 10
// and 10 to 20 are apart.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
}  // namespace

// Loads nothing by itself, so each test calls Load before using these helpers. Layout computes a
// fresh result from the scene's current state, which means a layout taken before a tap or an
// animation doesn't follow it.
class MatchUi : public MatchFixture {
  protected:
    UiLayout Layout(glm::vec2 screen = {540, 960}) { return UiLayout::Compute(engine->GetScene(), screen); }
    std::optional<glm::vec2> CentreOf(const std::string& path) {
        // Kept in a local because the node found in it belongs to the layout and must not outlive
        // it.
        const UiLayout layout = Layout();
        const UiNode* n = layout.Find(Find(path));
        // An element that isn't on show has no node, and the caller gets an empty optional instead
        // of a made-up position.
        if (!n) return std::nullopt;
        return ScreenRect(*n).Center();
    }
    // Press and release go in separate frames at the same point, so a button sees a full click.
    // Positions are in the default 540 by 960 layout, the one CentreOf uses.
    void Tap(glm::vec2 at) {
        Pointer(PointerEvent::Kind::Down, at);
        Step();
        Pointer(PointerEvent::Kind::Up, at);
        Step();
    }
    // What the first stroke of the match does: the game panel with the pause button comes up.
    void ShowGamePanel() { Find("Canvas/Game panel").SetActive(true); }
    // Counts what was recorded so far, not the panel's present state, so opening and closing it
    // once gives 1 for true and 1 for false.
    std::size_t PanelShows(bool value) {
        return Events("bool", {{"obj", "Canvas/Pause panel"}, {"name", "Show"}, {"value", value}}).size();
    }
};

TEST_F(MatchUi, EveryAnimatedElementHasItsAnimationData) {
    Load();
    Manager().Serve();  // the ball, with its ring, comes from a template
    Step();
    int animated = 0;
    for (const auto& o : engine->GetScene().Objects()) {
        const auto* animator = o->GetComponent<Animator>();
        const bool onCanvas = o->Path().starts_with("Canvas/");
        if (onCanvas && animator) {
            EXPECT_NE(o->GetComponent<UiAnimation>(), nullptr) << o->Path();
        }
        if (!o->GetComponent<UiAnimation>()) continue;
        ++animated;
        ASSERT_NE(animator, nullptr) << o->Path();
        EXPECT_NE(UiAnimationSet::Load(engine->GetResources(), animator->controller), nullptr) << o->Path();
    }
    EXPECT_GT(animated, 10);
    // The one line is the ad layer's: a match started on its own has no backend client.
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"No backend client; no ads this run"});
}

TEST_F(MatchUi, ThePausePanelStartsHiddenAndCatchesNoTaps) {
    Load();
    EXPECT_EQ(Layout().Find(Find("Canvas/Pause panel")), nullptr);
    Tap({270, 480});  // where its resume button shows when it is open
    EXPECT_EQ(PanelShows(true), 0u);
}

TEST_F(MatchUi, ATapOnThePauseButtonPausesAndATapOnResumeResumes) {
    Load();
    ShowGamePanel();
    Step();
    const auto pause = CentreOf("Canvas/Game panel/Pause");
    ASSERT_TRUE(pause.has_value());
    Tap(*pause);
    EXPECT_EQ(PanelShows(true), 1u);
    // Time for the panel to come in. The time scale is already 0 here, so an animation on scaled
    // time would stand still and leave the alpha below 1.
    RunFor(0.5);
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);
    // Named, not a temporary, because panel points into it.
    const UiLayout paused = Layout();
    const UiNode* panel = paused.Find(Find("Canvas/Pause panel"));
    ASSERT_NE(panel, nullptr) << "the panel animates in on unscaled time";
    EXPECT_NEAR(panel->alpha, 1.0f, 1e-3f);

    const auto resume = CentreOf("Canvas/Pause panel/Resume");
    ASSERT_TRUE(resume.has_value());
    Tap(*resume);
    EXPECT_EQ(PanelShows(false), 1u);
    // Time runs again in the frame of the tap, while the panel still needs the half second below
    // to fade out.
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    RunFor(0.5);
    EXPECT_EQ(Layout().Find(Find("Canvas/Pause panel")), nullptr) << "hidden again";
}

TEST_F(MatchUi, TheCountdownShowsThreeTwoOneThenHides) {
    Load();
    Find("Canvas/Countdown").GetComponent<Animator>()->SetTrigger("Countdown");
    const auto& label = *Find("Canvas/Countdown").GetComponent<Label>();
    std::vector<std::string> seen;
    for (int second = 0; second < 3; ++second) {
        // Reads the label in the middle of each second, at 0.5, 1.5 and 2.5, so a frame of drift
        // at a change of digit can't alter the result. The last check falls at about 3.2 seconds.
        RunFor(0.5);
        ASSERT_NE(Layout().Find(Find("Canvas/Countdown")), nullptr);
        seen.push_back(label.text);
        RunFor(0.5);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    RunFor(0.2);
    EXPECT_EQ(Layout().Find(Find("Canvas/Countdown")), nullptr);
}

class MatchUiAspects : public MatchUi, public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(MatchUiAspects, ControlsAndScoresStayOnScreenAndApart) {
    const glm::vec2 screen = GetParam();
    Load();
    ShowGamePanel();
    Find("Canvas/Score").SetActive(true);
    // Pausing brings up the pause panel while the game panel and score are on, and no stroke has
    // hidden the start panel. That is the most crowded the screen gets here.
    Manager().Pause();
    RunFor(0.6);
    // The scene ran at its usual size; only this layout is computed for the size under test.
    const UiLayout layout = Layout(screen);
    const UiRect whole{{0, 0}, screen};
    std::vector<std::pair<std::string, UiRect>> placed;
    for (const UiNode& n : layout.Nodes()) {
        const bool control = n.object->GetComponent<Button>() != nullptr;
        // Takes direct children of an object named "Score", as the texts aren't buttons and would
        // otherwise be passed over.
        const bool score = n.object->Parent() && n.object->Parent()->Name() == "Score";
        if (!control && !score) continue;
        const UiRect r = ScreenRect(n);
        EXPECT_TRUE(whole.Contains(r.min) && whole.Contains(r.max)) << n.object->Path();
        // The list holds the elements seen earlier, so each pair is compared once: nine elements
        // make 36 comparisons.
        for (const auto& [other, o] : placed)
            EXPECT_FALSE(Overlap(r, o)) << n.object->Path() << " and " << other;
        placed.emplace_back(n.object->Path(), r);
    }
    // Catches an element that dropped out of the layout, which the checks in the loop could never
    // notice.
    EXPECT_EQ(placed.size(), 9u)
        << "pause, character, four pause panel buttons, two scores and the start panel's account button";
}

// Three sizes share the 9:16 shape at different scales. The others are a taller 9:20, a 3:4 tablet
// and a landscape 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, MatchUiAspects,
                         ::testing::Values(glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(1080, 2400),
                                           glm::vec2(1536, 2048), glm::vec2(720, 1280),
                                           glm::vec2(1920, 1080)));

}  // namespace kolibri::test
