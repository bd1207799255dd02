// The sliding switch and its ON / OFF caption on a small canvas: the travel it derives and logs, the
// 51-frame slides each way with their cross-fade, the lock while the knob moves and the caption.
#include <gtest/gtest.h>

#include "frontend/OnOff.h"
#include "frontend/Switch_Slide.h"
#include "frontend/WidgetFixture.h"
#include "platform/store/SavedKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kolibri::test {

namespace {
// A 112 x 56 track, a 48-pixel knob and a 4-pixel gap: the knob travels from x = -28 to 28.
const char* const SWITCH = R"([
  {"name": "Switch", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [100, 100], "sizeDelta": [112, 56]},
     {"type": "Button", "dimWhenDisabled": false, "onClick": [{"target": "Canvas/Switch", "method": "Switching"}]},
     {"type": "Switch_Slide", "btn1": "Canvas/Switch", "Handle_Image_Off": "Canvas/Switch/Track/Off",
      "Handle_Image_On": "Canvas/Switch/Track/On", "Background_Pixel_Dimension": "Canvas/Switch/Track",
      "Toggle_Pixel_Dimension": "Canvas/Switch/Track/Knob", "Offset_Pixel": 4}],
   "children": [{"name": "Track", "components": [{"type": "RectTransform"}], "children": [
     {"name": "Off", "components": [{"type": "Image", "color": [0.8, 0.8, 0.8, 1]}]},
     {"name": "On", "components": [{"type": "Image", "color": [0.2, 0.8, 0.4, 1]}]},
     {"name": "Knob", "components": [{"type": "Image", "sprite": "circle"},
       {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [48, 48]}]}]}]},
  {"name": "Caption", "components": [
     {"type": "OnOff", "textOFF": "Canvas/Caption/Off", "textON": "Canvas/Caption/On", "switchSlide": "Canvas/Switch"}],
   "children": [{"name": "Off", "components": [{"type": "Label", "text": "OFF"}]},
                {"name": "On", "components": [{"type": "Label", "text": "ON"}]}]}])";
}  // namespace

class SwitchSlide : public WidgetFixture {
  protected:
    void SetUp() override { LoadCanvas(SWITCH); }
    Switch_Slide& Switch() { return Get<Switch_Slide>("Canvas/Switch"); }
    Button& Btn() { return Get<Button>("Canvas/Switch"); }
    float KnobX() { return Get<RectTransform>("Canvas/Switch/Track/Knob").anchoredPosition.x; }
    float Alpha(const char* handle) {
        return Get<Image>(std::string("Canvas/Switch/Track/") + handle).color.a;
    }
    // Steps until the slide's lock lifts, at most `limit` frames; returns the frames taken.
    int StepUntilUnlocked(int limit = 100) {
        int frames = 0;
        while (!Btn().interactable && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(SwitchSlide, StartsOffAtTheLeftEndAndLogsItsTravel) {
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Toggle Height 0(28, 0)  (-28, 0)"});
    EXPECT_TRUE(Switch().isoff);
    EXPECT_EQ(KnobX(), -28.0f);
    EXPECT_EQ(Switch().End_Point, glm::vec2(28.0f, 0.0f));
    EXPECT_EQ(Alpha("On"), 0.0f);
    EXPECT_EQ(Alpha("Off"), 1.0f);
    EXPECT_TRUE(Find("Canvas/Caption/Off").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Caption/On").ActiveSelf());
}

TEST_F(SwitchSlide, SwitchingOnSlidesFiftyOneFramesLockedUntilTheKnobArrives) {
    TakeLog();
    Btn().Click();
    const long pressed = Frame();
    EXPECT_FALSE(Btn().interactable);
    EXPECT_TRUE(Switch().textIsOn);
    EXPECT_FALSE(Switch().isoff);
    EXPECT_NEAR(KnobX(), -28.0f + 56.0f * 0.02f, 1e-4f) << "the first step runs at once";

    std::vector<float> xs{KnobX()};
    for (int i = 0; i < 60; ++i) {
        Step();
        xs.push_back(KnobX());
    }
    // Frames with a new position: the press frame and the 50 after it.
    const auto last = std::adjacent_find(xs.begin(), xs.end());
    EXPECT_EQ(last - xs.begin(), 50);
    EXPECT_EQ(KnobX(), 28.0f);
    EXPECT_EQ(Alpha("On"), 1.0f);
    EXPECT_EQ(Alpha("Off"), 0.0f);
    EXPECT_TRUE(Btn().interactable);
    // The knob rounds to the end on the 50th step and sits on it on the 51st: both frames say so.
    EXPECT_EQ(FramesOf("From on"), (std::vector<long>{pressed + 49, pressed + 50}));
}

TEST_F(SwitchSlide, APressWhileTheKnobMovesDoesNothing) {
    Btn().Click();
    Step(10);
    const float x = KnobX();
    Btn().Click();
    Tap({156.0f, 128.0f});  // the same press through the pointer
    EXPECT_TRUE(Switch().textIsOn);
    EXPECT_GT(KnobX(), x) << "still sliding on";
    StepUntilUnlocked();
    Step(5);
    EXPECT_EQ(KnobX(), 28.0f);
    EXPECT_FALSE(Switch().isoff);
}

TEST_F(SwitchSlide, SwitchingOffSlidesBackWithoutALineAndUnlocksAtTheStart) {
    Btn().Click();
    StepUntilUnlocked();
    Step(3);
    TakeLog();
    Btn().Click();
    EXPECT_TRUE(Switch().isoff);
    EXPECT_FALSE(Switch().textIsOn);
    EXPECT_EQ(StepUntilUnlocked(), 49) << "unlocked on the 50th step, when the knob rounds to the start";
    Step(3);
    EXPECT_EQ(KnobX(), -28.0f);
    EXPECT_EQ(Alpha("On"), 0.0f);
    EXPECT_EQ(Alpha("Off"), 1.0f);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SwitchSlide, TheCaptionFollowsTheSwitch) {
    Btn().Click();
    Step();
    EXPECT_TRUE(Find("Canvas/Caption/On").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Caption/Off").ActiveSelf());
    StepUntilUnlocked();
    Btn().Click();
    Step();
    EXPECT_FALSE(Find("Canvas/Caption/On").ActiveSelf());
    EXPECT_TRUE(Find("Canvas/Caption/Off").ActiveSelf());
}

TEST_F(SwitchSlide, APressOnTheLastFrameOfASlideLeavesOneSlideRunning) {
    Btn().Click();
    StepUntilUnlocked();  // unlocked on the 50th step; the 51st is still to come
    Btn().Click();        // switch off at once
    Step(60);
    EXPECT_EQ(KnobX(), -28.0f) << "the old slide on does not drag the knob back";
    EXPECT_TRUE(Switch().isoff);
}

TEST_F(SwitchSlide, HiddenMidSlideItComesBackAtTheEndAndUnlocked) {
    Btn().Click();
    Step(10);
    Find("Canvas/Switch").SetActive(false);
    Step(5);
    Find("Canvas/Switch").SetActive(true);
    Step();
    EXPECT_EQ(KnobX(), 28.0f);
    EXPECT_EQ(Alpha("On"), 1.0f);
    EXPECT_TRUE(Btn().interactable);
    Btn().Click();
    EXPECT_TRUE(Switch().isoff) << "and it switches again";
}

// A switch tied to a saved preference: it shows the saved state from its first frame (a fresh install has
// the sound, the music, the vibration and the notifications on) and each press saves the new one.
class SavedSwitch : public SwitchSlide {
  protected:
    void SetUp() override {}
    void Open(const std::string& setting) {
        std::string json = SWITCH;
        const std::string gap = R"("Offset_Pixel": 4)";
        json.replace(json.find(gap), gap.size(), gap + R"(, "setting": ")" + setting + "\"");
        LoadCanvas(json);
    }
};

TEST_F(SavedSwitch, ShowsTheSavedPreferenceAndSavesEachPress) {
    struct Case {
        const char* setting;
        const IntKey* key;
        bool saved;  // whether the store holds "off"
    };
    for (const Case c : {Case{"Audio", &KEY_AUDIO, false}, Case{"Audio", &KEY_AUDIO, true},
                         Case{"Haptic", &KEY_HAPTIC, false}, Case{"Haptic", &KEY_HAPTIC, true},
                         Case{"Music", &KEY_MUSIC, false}, Case{"Music", &KEY_MUSIC, true},
                         Case{"Notifications", &KEY_NOTIFICATIONS, false},
                         Case{"Notifications", &KEY_NOTIFICATIONS, true}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.saved ? " saved off" : " fresh"));
        Restart({});
        RegisterFrontendComponents(engine->Registry());
        if (c.saved) Write(*store, *c.key, 1);
        Open(c.setting);
        const bool on = !c.saved;
        EXPECT_EQ(Switch().isoff, !on);
        EXPECT_EQ(KnobX(), on ? 28.0f : -28.0f);
        EXPECT_EQ(Alpha("On"), on ? 1.0f : 0.0f);
        EXPECT_EQ(Find("Canvas/Caption/On").ActiveSelf(), on);
        EXPECT_TRUE(Btn().interactable);
        Btn().Click();
        EXPECT_EQ(Read(*store, *c.key), on ? 1 : 0);
        if (c.key == &KEY_AUDIO) {
            EXPECT_EQ(engine->ListenerVolume(), on ? 0.0f : 1.0f);
        }
        StepUntilUnlocked();
        Step(3);
        EXPECT_EQ(KnobX(), on ? -28.0f : 28.0f);
    }
}

// Each theme has its own switch for a preference: one shown again after the other changed it tells the
// preference as it now stands, not as it stood when it was last seen.
TEST_F(SavedSwitch, ShownAgainItStandsWhereThePreferenceNowStands) {
    Restart({});
    RegisterFrontendComponents(engine->Registry());
    Open("Music");
    for (const int saved : {1, 0}) {
        SCOPED_TRACE(saved == 0 ? "changed back on" : "changed off");
        Find("Canvas/Switch").SetActive(false);
        Step();
        Write(*store, KEY_MUSIC, saved);
        Find("Canvas/Switch").SetActive(true);
        Step();
        const bool on = saved == 0;
        EXPECT_EQ(Switch().isoff, !on);
        EXPECT_EQ(KnobX(), on ? 28.0f : -28.0f);
        EXPECT_EQ(Alpha("On"), on ? 1.0f : 0.0f);
        EXPECT_EQ(Find("Canvas/Caption/On").ActiveSelf(), on);
    }
    Btn().Click();
    EXPECT_EQ(Read(*store, KEY_MUSIC), 1) << "a press turns it off from where it stands";
}

TEST_F(SavedSwitch, AnUnknownPreferenceIsADataError) {
    EXPECT_ANY_THROW(Open("Sound"));
}

}  // namespace kolibri::test
