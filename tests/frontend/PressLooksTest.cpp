// The two press-down widgets on a small canvas, pressed through the engine's pointer: the label that dips
// while held and the button that swaps to its pressed image.
#include <gtest/gtest.h>

#include "frontend/WidgetFixture.h"
#include "platform/ui/RectTransform.h"

namespace kolibri::test {

namespace {
// Both at (100, 100), 200 x 100; the custom button below at (100, 300).
const char* const WIDGETS = R"([
  {"name": "Play", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
     {"type": "Image"}, {"type": "Button"},
     {"type": "TextPressed", "textRect": "Canvas/Play/Label", "UnitsToMove": 3}],
   "children": [{"name": "Label", "components": [{"type": "Label", "text": "PLAY"},
     {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, -3],
      "sizeDelta": [180, 80]}]}]},
  {"name": "Claim", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [100, 300], "sizeDelta": [200, 100]},
     {"type": "CustomButton", "NormalButton": "Canvas/Claim/Normal", "PressedButton": "Canvas/Claim/Pressed"}],
   "children": [{"name": "Normal", "components": [{"type": "Image"}]},
                {"name": "Pressed", "active": false, "components": [{"type": "Image"}]}]}])";
}  // namespace

// Loads a new canvas for each test, sends pointer events at canvas points and reads the outcome by
// object path after a frame. Play spans x 100 to 300 and y 100 to 200, Claim the same x range and
// y 300 to 400, so the presses at (200, 150) and (200, 350) hit their centres.
class PressLooks : public WidgetFixture {
  protected:
    void SetUp() override { LoadCanvas(WIDGETS); }
    glm::vec2 LabelAt() { return Get<RectTransform>("Canvas/Play/Label").anchoredPosition; }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
};

TEST_F(PressLooks, TheLabelDipsWhileHeldAndComesBackOnRelease) {
    Pointer(PointerEvent::Kind::Down, {200.0f, 150.0f});
    Step();
    // With UnitsToMove at 3 the held position is y = 3, not the starting -3 plus 3, which would be
    // 0.
    EXPECT_EQ(LabelAt(), glm::vec2(0.0f, 3.0f));
    // The up event lands outside Play, yet the label has to return, so the release must reach the
    // widget that took the press.
    Pointer(PointerEvent::Kind::Up, {500.0f, 900.0f});  // released off the button, as a cancelled tap
    Step();
    EXPECT_EQ(LabelAt(), glm::vec2(0.0f, -3.0f));
}

TEST_F(PressLooks, TheCustomButtonShowsItsPressedLookWhileHeld) {
    // Empties the log first, so the checks below see only what the press and the release write.
    TakeLog();
    Pointer(PointerEvent::Kind::Down, {200.0f, 350.0f});
    Step();
    EXPECT_FALSE(Shown("Canvas/Claim/Normal"));
    EXPECT_TRUE(Shown("Canvas/Claim/Pressed"));
    // Nothing is logged on the way down; the single line, leading space included, comes with the
    // release.
    EXPECT_TRUE(TakeLog().empty());
    Pointer(PointerEvent::Kind::Up, {200.0f, 350.0f});
    Step();
    EXPECT_TRUE(Shown("Canvas/Claim/Normal"));
    EXPECT_FALSE(Shown("Canvas/Claim/Pressed"));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{" Called From Press Up"});
}

TEST_F(PressLooks, APressElsewhereLeavesBothAlone) {
    // x = 450 lies right of both widgets, which end at 300. The log is not emptied beforehand, so
    // this also shows that loading the canvas writes nothing.
    Tap({450.0f, 600.0f});
    EXPECT_EQ(LabelAt(), glm::vec2(0.0f, -3.0f));
    EXPECT_TRUE(Shown("Canvas/Claim/Normal"));
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace kolibri::test
