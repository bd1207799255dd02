// Pointer handlers on canvas elements: which element hears a press, the drags and the release that follow
// it wherever the pointer goes, drag movement in reference pixels, and controls that keep the press.
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiPointerHandler.h"

namespace kolibri::test {

namespace {
using Kind = PointerEvent::Kind;

// Writes each event it hears to the log: "down Spot", "drag 30,20 Pad", "up -".
class PointerProbe : public Component, public UiPointerHandler {
  public:
    // The probe has no data of its own to read from the scene.
    template <class F>
    void Fields(F&) {}
    void OnPointerDown(const UiPointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const UiPointerEvent& e) override { Note("up", e); }
    // The cast drops any fraction, so the tests move by distances that come out whole in reference
    // pixels.
    void OnDrag(const UiPointerEvent& e) override {
        Note("drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
                 std::to_string(static_cast<int>(e.delta.y)),
             e);
    }

    void Hide() { GetObject().SetActive(false); }
    // Makes Hide reachable by name, which lets a button's onClick in the scene data call it.
    static void Methods(MethodTable<PointerProbe>& m) { m("Hide", &PointerProbe::Hide); }

  private:
    // Logs the element under the pointer, which need not be the one that holds the probe. A dash
    // stands for a null hit, when the pointer is over no element.
    void Note(const std::string& what, const UiPointerEvent& e) {
        GetEngine().Log(what + " " + (e.hit ? e.hit->Name() : std::string("-")));
    }
};

// A 200 x 200 pad at (100, 100) with a handler, a plain spot and a button inside it.
std::string Pad(const std::string& padExtra = "") {
    // The extra text lands inside the probe's component, right after its type. Text such as ,
    // "enabled": false adds a field to the probe, while text starting with }, { closes it and
    // opens another component, whose final brace comes from the template. On the canvas Spot
    // covers 110 to 160 and Knob 240 to 290 on both axes.
    return R"([{"name": "Target", "components": [{"type": "Listener"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}], "children": [
        {"name": "Pad", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
          {"type": "Image"}, {"type": "PointerProbe")" +
           padExtra + R"(}],
         "children": [
          {"name": "Spot", "components": [{"type": "Image"}, {"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 10], "sizeDelta": [50, 50]}]},
          {"name": "Knob", "components": [{"type": "Image"}, {"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [140, 140], "sizeDelta": [50, 50]},
             {"type": "Button", "onClick": [{"target": "Target", "method": "Ping"}]}]}]}]}])";
}
}  // namespace

class PointerHandlers : public UiFixture {
  protected:
    // The type has to be registered before a scene that names it is loaded, so this happens ahead
    // of every test body.
    PointerHandlers() { engine->Registry().Add<PointerProbe>("PointerProbe"); }
    // Each of these helpers runs a frame after its event, so a press, a move and a release are
    // handled in separate frames.
    void Press(glm::vec2 at) {
        Pointer(Kind::Down, at);
        Step();
    }
    void Move(glm::vec2 at) {
        Pointer(Kind::Move, at);
        Step();
    }
    void Release(glm::vec2 at) {
        Pointer(Kind::Up, at);
        Step();
    }
};

// The drags are measured from the previous position: (200, 200) to (230, 220) is 30,20, and on to
// (600, 900) is 370,680. That last point is over no element, hence the dash, yet the pad still
// hears it. The move after the release logs nothing because the press is over.
TEST_F(PointerHandlers, ThePressedElementHearsItsDragsAndReleaseWhereverThePointerGoes) {
    LoadObjects(Pad());
    Press({200, 200});
    Move({230, 220});
    Move({230, 220});  // no movement, no drag
    Move({600, 900});
    Release({600, 900});
    Move({200, 200});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Pad", "drag 30,20 Pad", "drag 370,680 -", "up -"}));
}

TEST_F(PointerHandlers, DragsAreMeasuredInReferencePixels) {
    LoadObjects(Pad());
    // The pad now covers 200 to 600 on the screen, so the press at (400, 400) is at its centre. A
    // move of (60, 40) screen pixels is reported as 30,20.
    engine->GetInput().SetScreenSize({1080, 1920});  // two screen pixels to a reference pixel
    Press({400, 400});
    Move({460, 440});
    Release({460, 440});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Pad", "drag 30,20 Pad", "up Pad"}));
}

// Spot has no handler, so the probe on Pad hears the press. The log still says Spot, because the
// event carries the element that was hit.
TEST_F(PointerHandlers, APressOnAPlainChildReachesTheHandlerAboveIt) {
    LoadObjects(Pad());
    Tap({130, 130});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Spot", "up Spot"}));
}

// The point is on Knob, whose button takes the press. The empty log shows that the pad's probe was
// passed over, and the ping that the click still went through.
TEST_F(PointerHandlers, AControlInsideKeepsThePressToItself) {
    LoadObjects(Pad());
    Tap({260, 260});
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Get<Listener>("Target").pings, 1);
}

TEST_F(PointerHandlers, ADisabledHandlerHearsNothing) {
    LoadObjects(Pad(R"(, "enabled": false)"));
    Press({200, 200});
    Move({250, 250});
    Release({250, 250});
    EXPECT_TRUE(TakeLog().empty());
}

// The button sits on the pad itself here, beside the probe. A control on the same element does not
// keep the press from the handler, unlike one on a child.
TEST_F(PointerHandlers, AHandlerBesideAButtonHearsThePressAndTheButtonStillClicks) {
    LoadObjects(Pad(R"(}, {"type": "Button", "onClick": [{"target": "Target", "method": "Ping"}])"));
    Tap({200, 200});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Pad", "up Pad"}));
    EXPECT_EQ(Get<Listener>("Target").pings, 1);
}

// Hide deactivates the pad during the click. The log must still hold "up Pad", which fixes the
// order: release first, click after.
TEST_F(PointerHandlers, TheReleaseIsHeardBeforeAClickThatHidesTheElement) {
    LoadObjects(Pad(R"(}, {"type": "Button", "onClick": [{"target": "Canvas/Pad", "method": "Hide"}])"));
    Tap({200, 200});
    // Hide writes nothing to the log, so this is the check that the click happened at all.
    EXPECT_FALSE(Find("Canvas/Pad").ActiveSelf());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Pad", "up Pad"}));
}

}  // namespace kolibri::test
