// UI animations driven by an Animator's triggers and bools, played over scaled or unscaled time, on the
// canvas (pose, text keys, switching off) and on scene objects (scale only).
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/data/DataError.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiFixture.h"

namespace kolibri::test {

namespace {

// Plays one shared controller through the running engine and reads back what it does to a canvas
// panel and to a plain scene object. A test writes the controller as a template, loads a scene
// whose Animator names it, sets triggers or bools on that Animator and steps frames at 60 to the
// second. The results are then read from the pose, the layout, the label or the transform. The
// entries overlap on purpose: "Show" moves alpha and scale but "Hide" only alpha, so tests can
// tell what a new entry takes over.
constexpr const char* FADE = R"({"initial": "Hide",
    "on": {"Show": [{"property": "alpha", "from": 0, "to": 1, "duration": 0.5},
                    {"property": "scale", "from": 0.5, "to": 1, "duration": 0.5, "ease": "outQuad"}],
           "Hide": [{"property": "alpha", "to": 0, "duration": 0.25}],
           "Close": {"tweens": [{"property": "alpha", "to": 0, "duration": 0.25}], "deactivate": true},
           "Count": [{"property": "text", "keys": ["3", "2", "1"], "duration": 3}]},
    "bools": {"Open": {"true": "Show", "false": "Hide"}}})";

// The extra fields are spliced in right after the component's type, so a non-empty string must
// begin with a comma. Ring stands outside the canvas and has an uneven scale, which shows whether
// the animation multiplies the object's scale or overwrites it.
std::string PanelScene(const std::string& uiAnimationFields = "") {
    return R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "Animator", "controller": "fade"}, {"type": "Label", "text": "-"},
                                         {"type": "UiAnimation")" +
           uiAnimationFields + R"(}]}]},
      {"name": "Ring", "scale": [2, 1, 2], "components": [{"type": "Animator", "controller": "fade"},
                                                         {"type": "UiAnimation"}]}])";
}
}  // namespace

class UiAnimations : public UiFixture {
  protected:
    void Load(const std::string& fields = "") {
        // Written before the scene, so that the controller is there when the scene's components
        // load.
        WriteTemplate("UI animations/fade", FADE);
        LoadObjects(PanelScene(fields));
    }
    Animator& PanelAnimator() { return Get<Animator>("Canvas/Panel"); }
    const UiPose& Pose() { return Get<UiAnimation>("Canvas/Panel").Pose(); }
    // Turns seconds into whole frames at 60 per second; the added 0.5 rounds to the nearest, as
    // the cast alone would drop a frame whenever the product fell just short of a whole number.
    void RunFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(UiAnimations, StartsInTheInitialEntryAndIsLeftOutOfTheLayoutWhileInvisible) {
    Load();
    // "Hide" fades for 0.25 s when triggered, but as the initial entry it is already at its end
    // after the load.
    EXPECT_FLOAT_EQ(Pose().alpha, 0.0f);
    EXPECT_EQ(Layout().Find(Find("Canvas/Panel")), nullptr);
}

TEST_F(UiAnimations, ATriggerPlaysItsEntryAndTheNextTakesOverFromWhereItIs) {
    Load();
    PanelAnimator().SetTrigger("Show");
    RunFor(0.25);
    EXPECT_NEAR(Pose().alpha, 0.5f, UI_TOLERANCE);
    // outQuad at 0.5 is 0.75, so the scale is 0.5 + 0.5 * 0.75 = 0.875.
    EXPECT_NEAR(Pose().scale, 0.875f, UI_TOLERANCE) << "outQuad is three quarters there at half time";
    EXPECT_NEAR(NodeOf(Layout(), "Canvas/Panel").alpha, 0.5f, UI_TOLERANCE);
    EXPECT_FALSE(PanelAnimator().TriggerPending("Show")) << "the UI consumed the trigger";

    PanelAnimator().SetTrigger("Hide");
    // "Hide" has no "from", so it starts at the current 0.5; after 0.15 of its 0.25 s it has 0.5 *
    // (1 - 0.6) = 0.2 left.
    RunFor(0.15);
    EXPECT_NEAR(Pose().alpha, 0.2f, UI_TOLERANCE) << "three fifths of the way from 0.5 down to 0";
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Pose().alpha, 0.0f);
    EXPECT_FLOAT_EQ(Pose().scale, 1.0f) << "hiding takes over the alpha only: the show's scale runs on";
}

TEST_F(UiAnimations, BothSidesOfABoolPlayTheirEntries) {
    Load();
    PanelAnimator().SetBool("Open", true);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(Pose().alpha, 1.0f);
    EXPECT_FLOAT_EQ(Pose().scale, 1.0f);
    PanelAnimator().SetBool("Open", false);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(Pose().alpha, 0.0f);
}

TEST_F(UiAnimations, StandsStillWhileTheGameIsPausedUnlessItRunsOnUnscaledTime) {
    for (const bool unscaled : {false, true}) {
        Load(unscaled ? R"(, "unscaledTime": true)" : "");
        engine->SetTimeScale(0.0f);
        PanelAnimator().SetTrigger("Show");
        RunFor(0.6);
        EXPECT_FLOAT_EQ(Pose().alpha, unscaled ? 1.0f : 0.0f) << "unscaled " << unscaled;
        // Put back before the next pass, which loads its scene anew and should not do so with time
        // stopped.
        engine->SetTimeScale(1.0f);
    }
}

TEST_F(UiAnimations, TextKeysShowInTurnAcrossTheDuration) {
    Load();
    PanelAnimator().SetTrigger("Count");
    const auto& label = Get<Label>("Canvas/Panel");
    std::vector<std::string> seen;
    // Three keys over 3 s last one second each; reading at the half second stays clear of the
    // moments when the text changes.
    for (int second = 0; second < 3; ++second) {
        RunFor(0.5);
        seen.push_back(label.text);
        RunFor(0.5);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(Events("text").empty()) << "animation frames are not game events";
}

TEST_F(UiAnimations, AnEntryThatDeactivatesSwitchesTheObjectOffWhenItEnds) {
    Load();
    PanelAnimator().SetTrigger("Show");
    RunFor(0.5);
    PanelAnimator().SetTrigger("Close");
    // 0.2 s is still inside the 0.25 s fade, and the next 0.1 s carries it past the end, where the
    // object goes off.
    RunFor(0.2);
    EXPECT_TRUE(Find("Canvas/Panel").ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(Find("Canvas/Panel").ActiveSelf());
}

TEST_F(UiAnimations, AShowAfterACloseKeepsTheObjectOn) {
    Load();
    PanelAnimator().SetTrigger("Close");
    RunFor(0.1);
    PanelAnimator().SetTrigger("Show");
    // "Close" had 0.15 s to go when "Show" took over, so a switch-off left pending would have
    // struck well within this half second.
    RunFor(0.5);
    EXPECT_TRUE(Find("Canvas/Panel").ActiveSelf());
}

TEST_F(UiAnimations, OnASceneObjectTheScaleMultipliesItsOwnScale) {
    Load();
    Object& ring = Find("Ring");
    EXPECT_FLOAT_EQ(ring.GetTransform().LocalScale().x, 2.0f) << "the initial entry leaves the scale alone";
    ring.GetComponent<Animator>()->SetTrigger("Show");
    Step();
    // One frame is 1/60 s, or 1/30 of the 0.5 s tween: outQuad gives about 0.0656, the factor is
    // 0.5328 and the result 1.0656.
    EXPECT_NEAR(ring.GetTransform().LocalScale().x,
                2.0f * (0.5f + 0.5f * Evaluate(Ease::OutQuad, 1.0f / 30.0f)), UI_TOLERANCE);
    RunFor(0.5);
    // Exact equality shows that the factor is applied to the object's own scale afresh;
    // multiplying the last result each frame would drift away from it.
    EXPECT_EQ(ring.GetTransform().LocalScale(), glm::vec3(2, 1, 2));
}

TEST_F(UiAnimations, AnInitialEntryNamedOnTheComponentReplacesTheControllersOwn) {
    Load(R"(, "initial": "Show")");
    EXPECT_FLOAT_EQ(Pose().alpha, 1.0f);
}

TEST_F(UiAnimations, AnInitialEntryTheControllerLacksIsADataError) {
    WriteTemplate("UI animations/fade", FADE);
    // Written outside the EXPECT_THROW, so only the load itself can satisfy it.
    WriteScene("Ui", R"({"objects": )" + PanelScene(R"(, "initial": "Gone")") + "}");
    EXPECT_THROW(engine->Scenes().LoadNow("Ui"), DataError);
}

TEST_F(UiAnimations, BadControllerDataStopsTheSceneLoadWithTheFileNamed) {
    WriteTemplate("UI animations/fade",
                  R"({"on": {"Show": [{"property": "alpha", "to": 1, "ease": "bouncy"}]}})");
    WriteScene("Ui", R"({"objects": )" + PanelScene() + "}");
    try {
        engine->Scenes().LoadNow("Ui");
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("UI animations/fade.json: on.Show[0].ease"), std::string::npos)
            << e.what();
    }
}

TEST_F(UiAnimations, AMissingControllerIsLoggedAndTheElementStaysAsItIs) {
    LoadObjects(R"([{"name": "Canvas", "children": [{"name": "Panel", "components": [
        {"type": "Animator", "controller": "nowhere"}, {"type": "UiAnimation"}]}]}])");
    // The whole log is compared, so the missing controller has to be reported exactly once and
    // nothing else may be logged.
    EXPECT_EQ(
        TakeLog(),
        (std::vector<std::string>{"UiAnimation on 'Canvas/Panel': no UI animation 'UI animations/nowhere'"}));
    Get<Animator>("Canvas/Panel").SetTrigger("Show");
    Step();
    EXPECT_FLOAT_EQ(Get<UiAnimation>("Canvas/Panel").Pose().alpha, 1.0f);
}

TEST_F(UiAnimations, AnOnEnableEntryPlaysFromItsStartEachTimeTheElementIsShown) {
    // The controller's own initial entry would leave alpha at 0, so reaching 1 shows that the
    // onEnable entry also plays on the first load.
    Load(R"(, "onEnable": "Show")");
    RunFor(1.0);
    EXPECT_NEAR(Pose().alpha, 1.0f, UI_TOLERANCE);
    Find("Canvas/Panel").SetActive(false);
    Step();
    Find("Canvas/Panel").SetActive(true);
    // Read before any step: switching the object on must itself set the entry's start values, or
    // the old, fully shown pose would flash for a frame.
    EXPECT_NEAR(Pose().alpha, 0.0f, UI_TOLERANCE) << "drawn from the entry's start in the frame it is shown";
    EXPECT_NEAR(Pose().scale, 0.5f, UI_TOLERANCE);
    RunFor(0.25);
    // Alpha should be near 0.5 and moves 1/30 per frame, so these bounds leave about six frames of
    // slack either way.
    EXPECT_GT(Pose().alpha, 0.3f);
    EXPECT_LT(Pose().alpha, 0.7f);
    RunFor(0.5);
    EXPECT_NEAR(Pose().alpha, 1.0f, UI_TOLERANCE);
}

TEST_F(UiAnimations, AnOnEnableEntryTheControllerLacksIsADataError) {
    WriteTemplate("UI animations/fade", FADE);
    EXPECT_THROW(LoadObjects(PanelScene(R"(, "onEnable": "Wobble")")), DataError);
}

}  // namespace kolibri::test
