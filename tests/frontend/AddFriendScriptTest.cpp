// The friend notice on a small canvas: hidden at start, slid in by the add button with the friend's name,
// slid out three seconds later.
#include <gtest/gtest.h>

#include "frontend/WidgetFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace kolibri::test {

namespace {
// The script's references are canvas paths, and Notice carries the components that three of them
// name. Its rest place is y 20 with a height of 80, which the slide test measures against.
const char* const CARD = R"([
  {"name": "Card", "components": [{"type": "AddFriendScript", "notification": "Canvas/Notice",
     "notificationScript": "Canvas/Notice", "addButton": "Canvas/Card/Add", "nameText": "Canvas/Card/Name",
     "slideAnimation": "Canvas/Notice"}],
   "children": [{"name": "Name", "components": [{"type": "Label", "text": "Mia"}]},
                {"name": "Add", "components": [{"type": "Button", "onClick": [{"target": "Canvas/Card",
                   "method": "addFriend"}]}]}]},
  {"name": "Notice", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
      "anchoredPosition": [12, 20], "sizeDelta": [0, 80]},
     {"type": "Notification", "outPutText": "Canvas/Notice/Text"},
     {"type": "Animator", "controller": "slide"}, {"type": "UiAnimation"}, {"type": "SlideAnimation"}],
   "children": [{"name": "Text", "components": [{"type": "Label"}]}]}])";
}  // namespace

class FriendNotice : public WidgetFixture {
  protected:
    void SetUp() override {
        // The notice plays the game's own slide animation.
        WriteTemplate("UI animations/slide", R"({"on": {
            "SlideIn": [{"property": "offset", "from": [0, -100], "to": [0, 0], "duration": 0.4}],
            "SlideOut": [{"property": "offset", "from": [0, 0], "to": [0, -100], "duration": 0.3}]}})");
        // The canvas names the controller "slide", so its template is written before the load.
        LoadCanvas(CARD);
    }
    std::vector<std::pair<long, std::string>> Triggers() {
        std::vector<std::pair<long, std::string>> out;
        // Kept in the order of the trace, so comparing the whole list also catches an extra or a
        // missing trigger.
        for (const auto& e : Events("trigger"))
            if (e["obj"] == "Canvas/Notice")
                out.emplace_back(e["frame"].get<long>(), e["name"].get<std::string>());
        return out;
    }
};

TEST_F(FriendNotice, StartsHidden) {
    EXPECT_FALSE(Find("Canvas/Notice").ActiveSelf());
}

TEST_F(FriendNotice, AddingSlidesInTheNoticeWithTheNameAndSlidesItOutThreeSecondsLater) {
    Get<Button>("Canvas/Card/Add").Click();
    const long pressed = Frame();
    EXPECT_TRUE(Find("Canvas/Notice").ActiveSelf());
    EXPECT_EQ(Get<Label>("Canvas/Notice/Text").text, "Mia  Is Now Your Friend");
    // Frames run at 60 a second, so three seconds are 180 frames; the other 20 would show a second
    // slide-out.
    Step(200);
    EXPECT_EQ(Triggers(),
              (std::vector<std::pair<long, std::string>>{{pressed, "SlideIn"}, {pressed + 180, "SlideOut"}}));
}

TEST_F(FriendNotice, ASecondAddWhileTheNoticeIsOutStartsItsThreeSecondsAgain) {
    Get<Button>("Canvas/Card/Add").Click();
    const long first = Frame();
    Step(120);
    Get<Button>("Canvas/Card/Add").Click();
    const long second = Frame();
    // The first add alone would slide the notice out at first + 180, which is second + 60. The
    // exact list shows that this pending slide-out is dropped, not merely followed by another.
    Step(300);
    EXPECT_EQ(Triggers(), (std::vector<std::pair<long, std::string>>{
                              {first, "SlideIn"}, {second, "SlideIn"}, {second + 180, "SlideOut"}}));
}

TEST_F(FriendNotice, TheNoticeSlidesInFromAboveAndBackOut) {
    Get<Button>("Canvas/Card/Add").Click();
    Step();
    const auto top = [&] {
        const UiLayout layout = Layout();
        return NodeOf(layout, "Canvas/Notice").rect.min.y;
    };
    // An offset of -100 puts the top at 20 - 100 = -80, and one frame into the 0.4 second slide it
    // has not yet reached 20.
    EXPECT_LT(top(), 20.0f) << "still above its place";
    Step(60);
    EXPECT_EQ(top(), 20.0f);
    // The slide-out begins 180 frames after the press and lasts 0.3 seconds, 18 frames, so it is
    // over after these 1 + 60 + 180 frames.
    Step(180);
    EXPECT_LE(top(), -80.0f) << "gone up again";
}

TEST_F(FriendNotice, AClosedPanelPutsAwayANoticeThatWouldNeverSlideOut) {
    Get<Button>("Canvas/Card/Add").Click();
    Step(30);
    Find("Canvas").SetActive(false);  // the panel closes with the notice out
    // This runs far past the frame at which the notice would have slid out, 180 after the press,
    // while the panel is closed.
    Step(300);
    Find("Canvas").SetActive(true);
    Step();
    EXPECT_FALSE(Find("Canvas/Notice").ActiveSelf());
    Get<Button>("Canvas/Card/Add").Click();
    EXPECT_TRUE(Find("Canvas/Notice").ActiveSelf()) << "and it comes again on the next add";
}

}  // namespace kolibri::test
