// The engine's input queue: fingers driving the primary pointer, typed text in order, and the app's focus
// and background events, with and without a capture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "support/CaseName.h"

namespace kolibri {
namespace {

using Kind = InputEvent::Kind;
using test::PrintTo;

// Each test plays the screen frame by frame and reads the state after every one.
class InputQueue : public ::testing::Test {
  protected:
    // Queues the events and then begins a frame, which is what applies them. Pressed, released and
    // typed text describe this one frame, so an empty list moves on and clears them.
    void Frame(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) input.Queue(e);
        input.BeginFrame();
    }
    // Takes the id before the point, while InputEvent is filled with the point first.
    static InputEvent Finger(Kind kind, std::int64_t id, glm::vec2 at) { return {kind, at, id}; }

    Input input{{540, 960}};
};

TEST_F(InputQueue, TheFirstFingerIsThePrimaryPointerAndOthersOnlyCount) {
    // The ids 7, 9 and 11 are arbitrary: a finger is primary because it lands on an empty screen,
    // not because of its number.
    Frame({Finger(Kind::FingerDown, 7, {10, 20})});
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
    EXPECT_EQ(input.TouchCount(), 1);

    Frame({Finger(Kind::FingerDown, 9, {300, 400}), Finger(Kind::FingerMove, 9, {310, 410})});
    EXPECT_FALSE(input.PointerPressed()) << "a second finger is no new press";
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20)) << "nor does it move the pointer";
    EXPECT_EQ(input.TouchCount(), 2);

    Frame({Finger(Kind::FingerMove, 7, {50, 60})});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 60));

    // The primary finger lifts first: the pointer is released, and the finger left does not take over.
    Frame({Finger(Kind::FingerUp, 7, {55, 65}), Finger(Kind::FingerMove, 9, {320, 420})});
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(55, 65));
    EXPECT_EQ(input.TouchCount(), 1);

    Frame({Finger(Kind::FingerDown, 11, {100, 100})});
    EXPECT_FALSE(input.PointerPressed()) << "a finger joining one still down is not primary";
    EXPECT_EQ(input.TouchCount(), 2);

    Frame({Finger(Kind::FingerUp, 9, {0, 0}), Finger(Kind::FingerUp, 11, {0, 0})});
    // The pointer was already released when finger 7 lifted, so these two lifts release nothing.
    EXPECT_FALSE(input.PointerReleased());
    EXPECT_EQ(input.TouchCount(), 0);

    // The id 9 comes back, this time as the primary finger; its earlier role is not remembered.
    Frame({Finger(Kind::FingerDown, 9, {200, 210})});
    EXPECT_TRUE(input.PointerPressed()) << "on an empty screen any finger is the first again";
    EXPECT_EQ(input.PointerPosition(), glm::vec2(200, 210));
}

// The stray lift must not take the count below zero, nor the stray move shift the pointer from its
// starting point.
TEST_F(InputQueue, FingersItNeverSawGoDownAreIgnored) {
    Frame({Finger(Kind::FingerMove, 3, {10, 10}), Finger(Kind::FingerUp, 3, {10, 10})});
    EXPECT_FALSE(input.PointerReleased());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(0, 0));
    EXPECT_EQ(input.TouchCount(), 0);
}

// The finger is counted as a touch, but neither its landing nor its lift changes the pointer the
// mouse holds.
TEST_F(InputQueue, AFingerWhileTheMouseButtonIsDownLeavesTheMouseThePointer) {
    Frame({{Kind::Down, {5, 5}}, Finger(Kind::FingerDown, 1, {400, 400})});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 5));
    EXPECT_EQ(input.TouchCount(), 1);
    Frame({Finger(Kind::FingerUp, 1, {400, 400})});
    EXPECT_TRUE(input.PointerHeld());
}

TEST_F(InputQueue, TypedTextBackspacesAndSubmitsKeepTheirOrderForOneFrame) {
    // The second text is one accented letter in two UTF-8 bytes, which must arrive whole. The
    // backspace between the texts shows why order matters: moved to the end, it would delete a
    // different letter.
    const std::vector<InputEvent> typed{
        {Kind::Text, {}, 0, "ab"}, {Kind::Backspace}, {Kind::Text, {}, 0, "\xc3\xa9"}, {Kind::Submit}};
    Frame(typed);
    EXPECT_EQ(input.TextEdits(), typed);
    Frame({});
    EXPECT_TRUE(input.TextEdits().empty());
}

// One row for each way of losing the player, with the event that ends it and the getter that
// reports it.
struct LetGoCase {
    const char* name;
    Kind away;
    Kind back;
    bool (Input::*state)() const;
    // What the getter returns while away: InBackground turns true, but HasFocus turns false.
    bool awayState;
};

class InputLetsGo : public InputQueue, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(InputLetsGo, AHeldTouchEndsReleasedWhenTheAppLosesThePlayer) {
    const LetGoCase& c = GetParam();
    // Two fingers are down, so the count has to drop from 2 to 0 on one event and not by one.
    Frame({Finger(Kind::FingerDown, 1, {10, 10}), Finger(Kind::FingerDown, 2, {20, 20})});
    Frame({{c.away}});
    EXPECT_TRUE(input.PointerReleased()) << "a held touch would otherwise stay held with no lift to come";
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ((input.*c.state)(), c.awayState);

    Frame({{c.away}});
    EXPECT_FALSE(input.PointerReleased()) << "the same state again changes nothing";
    // The late lift arrives together with the return. Its touch was dropped long before, so it
    // must not cause a second release.
    Frame({Finger(Kind::FingerUp, 1, {10, 10}), {c.back}});
    EXPECT_FALSE(input.PointerReleased()) << "the lift of a touch already let go";
    EXPECT_EQ((input.*c.state)(), !c.awayState);
}

INSTANTIATE_TEST_SUITE_P(
    Events, InputLetsGo,
    ::testing::Values(LetGoCase{"Background", Kind::Pause, Kind::Resume, &Input::InBackground, true},
                      LetGoCase{"Focus", Kind::FocusLost, Kind::FocusGained, &Input::HasFocus, false}),
    test::CaseName());

// The capture sees the finger as a plain Down, so fingers are turned into pointer events before
// they are handed over. Pause, Resume and FocusLost pass it by and still change the state.
TEST_F(InputQueue, ACaptureTakesPointerBackAndTextButNotTheAppsEvents) {
    std::vector<Kind> captured;
    input.SetCapture([&](const InputEvent& e) { captured.push_back(e.kind); });
    Frame({Finger(Kind::FingerDown, 4, {10, 10}),
           {Kind::Back},
           {Kind::Text, {}, 0, "x"},
           {Kind::Pause},
           {Kind::Resume},
           {Kind::FocusLost}});
    EXPECT_EQ(captured, (std::vector<Kind>{Kind::Down, Kind::Back, Kind::Text}));
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_FALSE(input.BackPressed());
    EXPECT_TRUE(input.TextEdits().empty());
    EXPECT_FALSE(input.HasFocus());
    // Pause and Resume came in the same frame, in that order, so the last one decides.
    EXPECT_FALSE(input.InBackground());
}

// The capture is looked up for each event, not once for each frame: it takes the first Down and
// the Up, removes itself, and the second Down at (2, 2) goes to the game.
TEST_F(InputQueue, EventsAfterACaptureEndsItselfReachTheGame) {
    input.SetCapture([&](const InputEvent& e) {
        // This replaces the capture while that same function is still running, so nothing after it
        // may use what the lambda captured.
        if (e.kind == Kind::Up) input.SetCapture({});
    });
    Frame({{Kind::Down, {1, 1}}, {Kind::Up, {1, 1}}, {Kind::Down, {2, 2}}});
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(2, 2));
}

}  // namespace
}  // namespace kolibri
