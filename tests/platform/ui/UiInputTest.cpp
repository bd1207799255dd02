// Pointer input on the canvas through the engine's input, as windowed and headless runs deliver it:
// which element catches a tap, clicks on release, slider drags and text fields.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiInput.h"

namespace kolibri::test {

namespace {
using Kind = PointerEvent::Kind;

// Two 200 x 200 buttons overlapping in the middle of the reference screen: Back from 100 to 300, Front from
// 200 to 400 (both across y 100..300); Front comes later, so it is on top.
std::string Buttons(const std::string& frontExtra = "", const std::string& frontComponents = "") {
    // The two strings are spliced into raw JSON: frontExtra lands before the "components" key and
    // must end in a comma, frontComponents follows the Button entry and must begin with one. The
    // badge has no pivot of its own, so it is centred on Front's top right corner, (400, 100), and
    // covers x 380..420 and y 80..120.
    return R"([{"name": "Target", "components": [{"type": "Listener"}]},
      {"name": "Back target", "components": [{"type": "Listener"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}], "children": [
        {"name": "Back", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Back target", "method": "Ping"}]}]},
        {"name": "Front", )" +
           frontExtra + R"( "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [200, 100], "sizeDelta": [200, 200]},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Target", "method": "Ping"}]})" +
           frontComponents + R"(],
         "children": [{"name": "Badge", "components": [{"type": "Image"}, {"type": "RectTransform",
           "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [40, 40]}]}]}]}])";
}
}  // namespace

// Each button calls Ping on a listener of its own outside the canvas, so a test can tell which of
// the two was clicked.
class Clicks : public UiFixture {
  protected:
    int FrontPings() { return Get<Listener>("Target").pings; }
    int BackPings() { return Get<Listener>("Back target").pings; }
};

struct ReleaseCase {
    const char* name;
    // Points on the screen, in the same pixels as the button rectangles.
    glm::vec2 down, up;
    int expectedClicks;
};

class ReleaseInside : public Clicks, public ::testing::WithParamInterface<ReleaseCase> {};

// Press, move and release each get a frame of their own. The move goes to the midpoint, which for
// ReleasedOutside is (425, 200), already off Front's right edge at x 400.
TEST_P(ReleaseInside, ClicksTheButtonOnlyWhenPressAndReleaseAreBothOnIt) {
    LoadObjects(Buttons());
    Pointer(Kind::Down, GetParam().down);
    Step();
    EXPECT_EQ(FrontPings(), 0) << "nothing happens on the press alone";
    Pointer(Kind::Move, (GetParam().down + GetParam().up) * 0.5f);
    Step();
    Pointer(Kind::Up, GetParam().up);
    Step();
    EXPECT_EQ(FrontPings(), GetParam().expectedClicks);
    // The scene sets no clickSound, so the clip expected here is the button's default.
    EXPECT_EQ(Events("audio", {{"clip", "click"}}).size(),
              static_cast<std::size_t>(GetParam().expectedClicks))
        << "a click is heard with every press that clicks, and only then";
}

// Front alone covers (350, 200), since Back ends at x 300. No button covers (500, 200), and Back
// alone covers (150, 200).
INSTANTIATE_TEST_SUITE_P(Taps, ReleaseInside,
                         ::testing::Values(ReleaseCase{"Inside", {350, 200}, {360, 210}, 1},
                                           ReleaseCase{"ReleasedOutside", {350, 200}, {500, 200}, 0},
                                           ReleaseCase{"PressedOutside", {500, 200}, {350, 200}, 0},
                                           ReleaseCase{
                                               "ReleasedOnTheButtonBelow", {350, 200}, {150, 200}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Click() is called directly, so no pointer or hit test takes part and the overlap of the buttons
// does not matter.
TEST_F(Clicks, EachButtonSoundsItsOwnClickOrNoneWhenItHasNone) {
    LoadObjects(Buttons());
    Get<Button>("Canvas/Back").clickSound = "";
    Get<Button>("Canvas/Front").clickSound = "tick";
    Get<Button>("Canvas/Front").Click();
    Get<Button>("Canvas/Back").Click();
    // The click without a sound still runs its onClick list.
    EXPECT_EQ(BackPings(), 1);
    const auto heard = Events("audio");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["obj"], "Canvas/Front");
    EXPECT_EQ(heard[0]["clip"], "tick");
    // The earlier "tick" stays in the event list, so a silent click leaves the count at 1 rather
    // than 0.
    Get<Button>("Canvas/Front").interactable = false;
    Get<Button>("Canvas/Front").Click();
    EXPECT_EQ(Events("audio").size(), 1u) << "a locked button is silent";
}

// Both events are queued before the one Step, so they must be handled in order within a frame.
// Looking just at the pointer's state at the end of the frame would miss the press.
TEST_F(Clicks, ThePressAndReleaseOfOneFrameStillClick) {
    LoadObjects(Buttons());
    Pointer(Kind::Down, {350, 200});
    Pointer(Kind::Up, {350, 200});
    Step();
    EXPECT_EQ(FrontPings(), 1);
}

struct OrderCase {
    const char* name;
    // The whole scene as JSON, built by Buttons when the suite is set up.
    std::string objects;
    int front, back;
};

class HitOrder : public Clicks, public ::testing::WithParamInterface<OrderCase> {};

// The point (250, 200) lies in the band x 200..300 that both buttons cover, so the draw order and
// the groups decide and not the position.
TEST_P(HitOrder, TheTopmostElementThatCatchesThePointerDecides) {
    LoadObjects(GetParam().objects);
    Tap({250, 200});  // where the two buttons overlap
    EXPECT_EQ(FrontPings(), GetParam().front);
    EXPECT_EQ(BackPings(), GetParam().back);
}

// Letting the pointer through and refusing to act are different: without blocksRaycasts the tap
// reaches Back (0, 1), while a group that is not interactable still catches it and nobody is
// clicked (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Overlaps, HitOrder,
    ::testing::Values(OrderCase{"LaterSiblingIsOnTop", Buttons(), 1, 0},
                      OrderCase{"AGroupThatLetsThePointerThroughPassesItOn",
                                Buttons("", R"(, {"type": "CanvasGroup", "blocksRaycasts": false})"), 0, 1},
                      OrderCase{"ANonInteractableGroupStillCoversWhatIsBelow",
                                Buttons("", R"(, {"type": "CanvasGroup", "interactable": false})"), 0, 0},
                      OrderCase{"AnInactiveButtonCatchesNothing", Buttons(R"("active": false,)"), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The tap hits the badge's Image, which has no Button, so the click has to be passed up to the
// parent, Front.
TEST_F(Clicks, AChildWithoutAControlClicksTheButtonAboveIt) {
    LoadObjects(Buttons());
    Tap({400, 100});  // the badge, which overhangs the button's corner
    EXPECT_EQ(FrontPings(), 1);
}

TEST_F(Clicks, TheEventSystemTellsWhetherThePointerOrAPointIsOverAControl) {
    LoadObjects(Buttons());
    auto& events = Get<UiEventSystem>("Canvas");
    Pointer(Kind::Move, {350, 200});
    Step();
    EXPECT_TRUE(events.PointerOverInteractable());
    // No element covers (500, 700), so both questions must turn false, the one about UI in general
    // and the one about controls.
    Pointer(Kind::Move, {500, 700});
    Step();
    EXPECT_FALSE(events.PointerOverUi());
    EXPECT_FALSE(events.PointerOverInteractable());
    // Asks about a given point while the pointer itself still rests at (500, 700), so the answer
    // cannot come from the hover state.
    EXPECT_TRUE(events.InteractableAt({400, 100})) << "the badge answers for its button";
    EXPECT_FALSE(events.InteractableAt({500, 700}));
}

TEST_F(Clicks, WhatThePointerIsOverFollowsTheCanvasWhileThePointerRests) {
    LoadObjects(Buttons());
    auto& events = Get<UiEventSystem>("Canvas");
    Pointer(Kind::Move, {350, 200});
    Step();
    ASSERT_TRUE(events.PointerOverInteractable());
    // No pointer event follows this, so the answer can change only if what lies under a resting
    // pointer is looked up again as frames run.
    Find("Canvas/Front").SetActive(false);
    Step(3);
    EXPECT_FALSE(events.PointerOverInteractable()) << "the button under it is gone";
    EXPECT_FALSE(events.PointerOverUi());
}

// The scene is loaded in the constructor, so a test body starts with the slider at 5 and its first
// frame done.
class SliderDrag : public UiFixture {
  protected:
    SliderDrag() {
        // 40 px thick, so the knob's centre travels from x 120 to x 400 (value 0 to 10).
        LoadObjects(R"([{"name": "Target", "components": [{"type": "Listener"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}], "children": [
            {"name": "Volume", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [100, 500], "sizeDelta": [320, 40]},
              {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5,
               "onValueChanged": [{"target": "Target", "method": "SetSpeed"}]}]}]}])");
    }
    Slider& TheSlider() { return Get<Slider>("Canvas/Volume"); }
};

TEST_F(SliderDrag, FollowsThePointerFromThePressAndTellsItsListeners) {
    // The press alone sets the value: (190 - 120) / 280 of the range 0 to 10 is 2.5.
    Pointer(Kind::Down, {190, 520});
    Step();
    EXPECT_FLOAT_EQ(TheSlider().value, 2.5f);
    // Only x counts during a drag: (330 - 120) / 280 is 0.75, so 7.5, although y 900 is far below
    // the slider.
    Pointer(Kind::Move, {330, 900});  // dragging keeps going off the element
    Step();
    EXPECT_FLOAT_EQ(TheSlider().value, 7.5f);
    EXPECT_EQ(Get<Listener>("Target").got, MsgArg(7.5f));
    Pointer(Kind::Move, {900, 520});
    Step();
    EXPECT_FLOAT_EQ(TheSlider().value, 10.0f) << "clamped to the maximum";
    Pointer(Kind::Up, {900, 520});
    Step();
    // If the drag were still on, x 120 would pull the value down to 0.
    Pointer(Kind::Move, {120, 520});
    Step();
    EXPECT_FLOAT_EQ(TheSlider().value, 10.0f) << "moves after the release leave it alone";
}

TEST_F(SliderDrag, WholeNumbersRoundAndOnlyRealChangesAreSent) {
    TheSlider().wholeNumbers = true;
    // The press must change the value from 5 to 3, so the listener has a message by now.
    Pointer(Kind::Down, {200, 520});  // 80 / 280 of the way: 2.86 rounds to 3
    Step();
    EXPECT_FLOAT_EQ(TheSlider().value, 3.0f);
    // Cleared so that a message sent by the next move would show.
    Get<Listener>("Target").got = {};
    // 85 / 280 of the way is 3.04, which rounds to 3 again, so the move changes nothing a listener
    // should hear of.
    Pointer(Kind::Move, {205, 520});
    Step();
    EXPECT_EQ(Get<Listener>("Target").got, MsgArg{}) << "still 3: no message";
}

// The field covers x 50..350 and y 50..110, so a tap at (100, 80) focuses it. Its onEndEdit
// reaches the listener as a label text.
class TextField : public UiFixture {
  protected:
    TextField() {
        LoadObjects(R"([{"name": "Target", "components": [{"type": "Listener"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}], "children": [
            {"name": "Name", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [50, 50], "sizeDelta": [300, 60]},
              {"type": "InputField", "placeholder": "Your name", "characterLimit": 5,
               "onEndEdit": [{"target": "Target", "method": "SetLabel"}]}]}]}])");
    }
    // This hides the inherited Events(...) that queries the event log, so inside this fixture the
    // plain name means the canvas's event system.
    UiEventSystem& Events() { return Get<UiEventSystem>("Canvas"); }
    InputField& Field() { return Get<InputField>("Canvas/Name"); }
};

TEST_F(TextField, APressFocusesItTypingFillsItAndSubmitSendsTheText) {
    Events().TypeText("ignored");
    EXPECT_EQ(Field().text, "") << "no focus, no typing";
    Tap({100, 80});
    ASSERT_TRUE(Events().WantsText());
    Events().TypeText("Kol");
    // Text that does not fit is cut, not refused: "Kol" and "ibri" make seven characters, of which
    // the first five stay.
    Events().TypeText("ibri");
    EXPECT_EQ(Field().text, "Kolib") << "the limit is five characters";
    Events().Backspace();
    // Submit sends the text as it stands after the backspace, "Koli", and drops the focus.
    Events().Submit();
    EXPECT_EQ(Get<Listener>("Target").got, MsgArg(std::string("Koli")));
    EXPECT_FALSE(Events().WantsText());
}

TEST_F(TextField, KeysQueuedAsInputReachTheFocusedFieldInTheirOrder) {
    // Queues the whole list before a single Step, so the events of one call arrive in the same
    // frame.
    auto queue = [&](const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) engine->GetInput().Queue(e);
        Step();
    };
    queue({{Kind::Text, {}, 0, "lost"}});
    EXPECT_EQ(Field().text, "") << "no focus, no typing";
    Tap({100, 80});
    // In order this gives "Ab", "A", "Ac" and then the submit. Handling the texts first and the
    // backspace after them would send "Ab" instead.
    queue({{Kind::Text, {}, 0, "Ab"}, {Kind::Backspace}, {Kind::Text, {}, 0, "c"}, {Kind::Submit}});
    EXPECT_EQ(Get<Listener>("Target").got, MsgArg(std::string("Ac")));
    EXPECT_FALSE(Field().Focused());
    queue({{Kind::Text, {}, 0, "late"}});
    EXPECT_EQ(Field().text, "Ac") << "after the submit the field no longer listens";
}

// Losing the focus to a press on empty canvas sends onEndEdit just as a submit does.
TEST_F(TextField, APressElsewhereEndsTheEdit) {
    Tap({100, 80});
    Events().TypeText("Ana");
    Tap({400, 700});
    EXPECT_FALSE(Field().Focused());
    EXPECT_EQ(Get<Listener>("Target").got, MsgArg(std::string("Ana")));
}

// The letters with marks take two bytes each in UTF-8, so a limit or a backspace that worked on
// bytes would cut one in half.
TEST_F(TextField, CountsAndErasesWholeCharactersNotBytes) {
    Tap({100, 80});
    // The tab must be dropped before counting: this leaves four characters, so one more fits under
    // the limit of five. If the tab counted, there would be no room for the next letter.
    Events().TypeText("\xc3\xa4\xc3\xb6\tn\xc3\xbc");  // "äö", a tab, "nü"
    Events().TypeText("\xc3\xa9\xc3\xa9");             // "éé": only one more fits
    EXPECT_EQ(Field().text, "\xc3\xa4\xc3\xb6n\xc3\xbc\xc3\xa9") << "control characters are dropped";
    // Two backspaces take off two characters, which are four bytes here.
    Events().Backspace();
    Events().Backspace();
    EXPECT_EQ(Field().text, "\xc3\xa4\xc3\xb6n");
}

}  // namespace kolibri::test

namespace kolibri::test {
namespace {

// Two canvases over the same spot: "Over" is made first but sorts above "Under".
std::string TwoCanvases(int overOrder) {
    // Builds one root canvas with its own event system and a button over x and y 100..300. Both
    // canvases use the same place, so the sort order alone tells them apart.
    auto canvas = [](const std::string& name, int order, const std::string& target) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
               std::to_string(order) + R"(}, {"type": "UiEventSystem"}], "children": [{"name": "Button",
               "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [100, 100], "sizeDelta": [200, 200]}, {"type": "Image"},
               {"type": "Button", "onClick": [{"target": ")" +
               target + R"(", "method": "Ping"}]}]}]})";
    };
    return R"([{"name": "Over target", "components": [{"type": "Listener"}]},
               {"name": "Under target", "components": [{"type": "Listener"}]}, )" +
           canvas("Over", overOrder, "Over target") + ", " + canvas("Under", 0, "Under target") + "]";
}

// The parameter is the sort order of "Over"; "Under" stays at 0.
class CanvasOrder : public UiFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CanvasOrder, TheCanvasSortedAboveDrawsLastAndAloneTakesThePress) {
    const int overOrder = GetParam();
    LoadObjects(TwoCanvases(overOrder));
    const UiLayout layout = Layout();
    const bool overOnTop = overOrder > 0;
    // Nodes are listed in draw order, so the last one is the button of the canvas on top. With
    // equal orders the canvas made later, "Under", comes last.
    EXPECT_EQ(layout.Nodes().back().object->Parent()->Name(), overOnTop ? "Over" : "Under");
    Tap({150, 150});
    EXPECT_EQ(Get<Listener>("Over target").pings, 1);
    EXPECT_EQ(Get<Listener>("Under target").pings, overOnTop ? 0 : 1);
}

// Equal orders keep the old behaviour (each canvas hears its own press); a higher one catches it.
INSTANTIATE_TEST_SUITE_P(Orders, CanvasOrder, ::testing::Values(0, 10));

}  // namespace
}  // namespace kolibri::test
