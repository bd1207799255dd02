// The window's event path: SDL events pushed into a real, letterboxed window come out as the engine's input
// events in game pixels (mouse, fingers, keys, typed text, the app's background and focus), reach a text
// field through the engine, and an input event pushed as the window event a player would cause comes back
// as itself. Also: the window keeps the game's shape when resized, and opens fitted to the display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AudioOutput.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/GameScreen.h"
#include "platform/host/window/WindowNative.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFixture.h"

namespace kolibri::test {
namespace {

using Kind = InputEvent::Kind;

// A landscape window: the portrait game sits in a 338 x 600 column in the middle, 231 points from the left.
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
// The game is 540 x 960, so at 600 points high it is 337.5 wide, taken as 338. The bars share the
// rest: (800 - 338) / 2 = 231.
constexpr float GAME_LEFT = 231.0f;
constexpr float POINTS_PER_PIXEL = 600.0f / 960.0f;
// One window point, in game pixels: how close a position that went through whole points comes back.
constexpr float ONE_POINT = 1.0f / POINTS_PER_PIXEL;

// The inverse of the window's mapping, for tests that know a place in the game and need the point
// to press. The x scale uses the rounded 338, so it differs slightly from the y scale. Game (270,
// 480) gives 231 + 169 = 400 and 300, the middle of the window.
glm::vec2 WindowPointOf(glm::vec2 game) {
    return {GAME_LEFT + game.x * (338.0f / 540.0f), game.y * POINTS_PER_PIXEL};
}

class SilentOutput : public AudioOutput {
  public:
    std::uint64_t Play(const std::string&, float, float, bool) override { return 0; }
    void Stop(std::uint64_t) override {}
    void SetListenerVolume(float v) override { volume = v; }
    // Starts at full, so a 0 read later can only have come through SetListenerVolume.
    float volume = 1.0f;
};

// One window serves the whole suite, so whatever a test changes on it (size, fullscreen, script
// flags, a pause) outlives that test. SetUp puts back the flags, the fullscreen state and the
// size; a test that pauses the window has to resume it itself.
class GameScreenEvents : public UiFixture {
  protected:
    static void SetUpTestSuite() {
        try {
            app::WindowDesc desc;
            desc.title = "Kolibri event test";
            desc.width = WINDOW_WIDTH;
            desc.height = WINDOW_HEIGHT;
            desc.vsync = false;
            desc.msaaSamples = 0;
            desc.allowOffscreen = true;
            screen = std::make_unique<GameScreen>(desc, DESIGN_SIZE);
            // The display's own pointer away from anywhere the window reaches: it would send moves of its
            // own.
            SDL_WarpMouseGlobal(0, 0);
        } catch (const app::WindowError& error) {
            // An exception here would fail the suite. Instead screen stays null and the reason is
            // kept for SetUp, which skips each test with it.
            skipReason = error.what();
        }
    }
    // Destroys the window while the test program still runs, rather than with the other statics
    // after main.
    static void TearDownTestSuite() { screen.reset(); }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so nothing below
        // touches a null screen.
        if (!screen) GTEST_SKIP() << "no window: " << skipReason;
        // A test that stopped at a failed ASSERT may have left either flag on, and the next one
        // would then lose the events it pushes.
        screen->SetScriptedAppState(false);
        screen->SetScriptedInput(false);
        SDL_Window* window = Native();
        // Has to come before the resize: on a fullscreen window SDL only notes the size for later.
        if (screen->GetWindow().Fullscreen()) screen->GetWindow().ToggleFullscreen();
        SDL_SetWindowSize(window, WINDOW_WIDTH, WINDOW_HEIGHT);
        Pump();  // whatever the window said on its own before the test
        // Every position worked out from the constants above depends on this size, so a window
        // that refuses it ends the test here.
        ASSERT_EQ(screen->GetWindow().Size(), glm::ivec2(WINDOW_WIDTH, WINDOW_HEIGHT));
    }

    // Borrowed: the screen's window keeps ownership, and the pointer is good only until
    // TearDownTestSuite.
    static SDL_Window* Native() { return screen->GetWindow().GetNative().window.get(); }
    static Uint32 Id() { return SDL_GetWindowID(Native()); }

    // Translates what is queued, up to a pause, which ends the batch and leaves the rest for the
    // next call. The events go no further than the returned list: the engine gets none of them as
    // input. Use PumpAndStep when it should react.
    std::vector<InputEvent> Pump() {
        std::vector<InputEvent> events;
        EXPECT_TRUE(screen->PumpEvents(*engine, events));
        return events;
    }
    // Pumps the window and hands its events to the engine for a frame.
    std::vector<InputEvent> PumpAndStep() {
        std::vector<InputEvent> events = Pump();
        // All events of the batch are queued before the one Step, so the engine meets a press and
        // its release in the same frame.
        for (const InputEvent& e : events) engine->GetInput().Queue(e);
        Step();
        return events;
    }

    // Coordinates are window points, cut to whole numbers: 270.5 becomes 270. Motion and button
    // events are separate members of SDL's event union, so the type decides which one may be
    // filled. The button argument is ignored for motion.
    static void PushMouse(Uint32 type, glm::vec2 at, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = Id();
            e.motion.which = which;
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
        } else {
            e.button.windowID = Id();
            e.button.which = which;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        SDL_PushEvent(&e);
    }
    // Takes a fraction of the whole window, bars included, as SDL reports touches: x = 0.5 is
    // point 400 of 800, not half of the game's column. The default device is an ordinary one,
    // distinct from SDL_MOUSE_TOUCHID.
    static void PushFinger(Uint32 type, SDL_FingerID finger, glm::vec2 fraction, SDL_TouchID device = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = fraction.x;
        e.tfinger.y = fraction.y;
        e.tfinger.windowID = Id();
        SDL_PushEvent(&e);
    }
    // Sends key presses only; no release follows, and none of the tests here needs one.
    static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = Id();
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = Id();
        // Cuts the text to the event's fixed buffer with its closing zero, so callers must keep it
        // short; longer text goes through GameScreen::Push.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // Only queues the message. The real window is not minimised, restored or refocused by it, so
    // these tests need no help from a window manager.
    static void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Id();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void PushApp(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

    // Comparing whole lists of kinds catches an extra, missing or reordered event in a single
    // check.
    static std::vector<Kind> Kinds(const std::vector<InputEvent>& events) {
        std::vector<Kind> kinds;
        for (const InputEvent& e : events) kinds.push_back(e.kind);
        return kinds;
    }

    static inline std::unique_ptr<GameScreen> screen;
    static inline std::string skipReason;
};

TEST_F(GameScreenEvents, TheMouseReachesTheEngineInGamePixelsThroughTheLetterbox) {
    // Point 400 is 169 into the 338 wide column, half of the game's 540, and 300 / 0.625 = 480.
    PushMouse(SDL_MOUSEBUTTONDOWN, {400, 300});
    PushMouse(SDL_MOUSEMOTION, {100, 0});  // in the bar left of the game
    PushMouse(SDL_MOUSEBUTTONDOWN, {400, 300}, SDL_BUTTON_RIGHT);
    PushMouse(SDL_MOUSEBUTTONUP, {400, 300}, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // made up from a touch
    const auto events = PumpAndStep();
    // Four events went in and two come out: the right button and the release made from a touch are
    // both dropped.
    ASSERT_EQ(Kinds(events), (std::vector<Kind>{Kind::Down, Kind::Move}));
    EXPECT_LT(glm::distance(events[0].position, glm::vec2(270.5f, 480.0f)), 1.0f);
    // (100 - 231) * 540 / 338 is about -209: the position is passed on as it is, not clamped to
    // the game's edge.
    EXPECT_LT(events[1].position.x, 0.0f) << "a point in the bar lies outside the game";
    const Input& input = engine->GetInput();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld()) << "the made-up release was left out";
    // A held mouse button counts as one touch.
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(GameScreenEvents, FingersDriveThePointerAndCountAsTouches) {
    // 0.25 of 600 is point 150, and 150 / 0.625 = 240 game pixels down.
    PushFinger(SDL_FINGERDOWN, 11, {0.5f, 0.25f});
    PushFinger(SDL_FINGERDOWN, 12, {0.6f, 0.9f});
    PushFinger(SDL_FINGERDOWN, 13, {0.1f, 0.1f}, SDL_MOUSE_TOUCHID);  // the mouse as a made-up touch
    const auto events = PumpAndStep();
    ASSERT_EQ(Kinds(events), (std::vector<Kind>{Kind::FingerDown, Kind::FingerDown}));
    EXPECT_EQ(events[0].finger, 11);
    EXPECT_LT(glm::distance(events[0].position, glm::vec2(270.5f, 240.0f)), 1.0f);
    const Input& input = engine->GetInput();
    EXPECT_TRUE(input.PointerPressed());
    // The pointer stays with the first finger, although the second came down later in the same
    // batch.
    EXPECT_EQ(input.PointerPosition(), events[0].position);
    EXPECT_EQ(input.TouchCount(), 2);

    // 0.55 of 800 is point 440, and (440 - 231) * 540 / 338 = 333.9.
    PushFinger(SDL_FINGERMOTION, 11, {0.55f, 0.5f});
    PushFinger(SDL_FINGERUP, 11, {0.55f, 0.5f});
    PumpAndStep();
    // Lifting the finger that drives the pointer releases it, even with finger 12 still down; only
    // the touch count remembers that one.
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_LT(glm::distance(input.PointerPosition(), glm::vec2(333.9f, 480.0f)), 1.0f);
    EXPECT_EQ(input.TouchCount(), 1);
    PushFinger(SDL_FINGERUP, 12, {0.6f, 0.9f});
    PumpAndStep();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(GameScreenEvents, KeysBecomeBackTextEditsAndFullscreen) {
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_ESCAPE, KMOD_NONE, true);  // a held key repeats no back press
    PushText("K\xc3\xb6");
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_BACKSPACE, KMOD_NONE, true);  // a held backspace goes on deleting
    PushKey(SDLK_RETURN);
    PushKey(SDLK_RETURN, KMOD_LALT);
    const auto events = Pump();
    // Seven events give five: the repeated Escape and the Return with Alt are missing. Alt+Enter
    // switches fullscreen during the pump and must not also submit.
    EXPECT_EQ(Kinds(events),
              (std::vector<Kind>{Kind::Back, Kind::Text, Kind::Backspace, Kind::Backspace, Kind::Submit}));
    EXPECT_EQ(events[1].text, "K\xc3\xb6");
    EXPECT_TRUE(screen->GetWindow().Fullscreen()) << "Alt+Enter";
    PushKey(SDLK_F11);
    // Moves are tolerated because the display's pointer may report its own while the window
    // changes size.
    for (const InputEvent& e : Pump()) EXPECT_EQ(e.kind, Kind::Move) << "F11 is no key of the game";
    EXPECT_FALSE(screen->GetWindow().Fullscreen()) << "F11 toggles back";
}

TEST_F(GameScreenEvents, GoingToTheBackgroundPausesOnceAndEndsTheBatch) {
    PushApp(SDL_APP_WILLENTERBACKGROUND);
    PushApp(SDL_APP_DIDENTERBACKGROUND);
    PushMouse(SDL_MOUSEMOTION, {400, 300});
    SilentOutput output;
    // The engine holds a pointer to a local, so it is detached below before the test ends. Keep to
    // EXPECT in between: an ASSERT would return early and leave the pointer dangling.
    engine->SetAudio(&output);
    // Two background messages make one pause, and the mouse motion behind them stays queued.
    EXPECT_EQ(Kinds(PumpAndStep()), std::vector<Kind>{Kind::Pause})
        << "the frame that commits the progress runs before the window is polled again";
    EXPECT_TRUE(engine->InBackground());
    EXPECT_EQ(output.volume, 0.0f);
    const double away = Now();
    Step(5);
    EXPECT_EQ(Now(), away) << "the game's clock stands still";
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushApp(SDL_APP_WILLENTERFOREGROUND);
    PushApp(SDL_APP_DIDENTERFOREGROUND);
    // The Move is the motion left over from the first batch: ending a batch delays later events
    // but does not lose them.
    EXPECT_EQ(Kinds(PumpAndStep()), (std::vector<Kind>{Kind::Move, Kind::Resume}))
        << "already paused: minimising adds nothing; coming back resumes once";
    EXPECT_FALSE(engine->InBackground());
    EXPECT_EQ(output.volume, 1.0f);
    engine->SetAudio(nullptr);

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // from maximised: it was never away
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The first RESTORED yields nothing because no pause came before it. After the MINIMIZED here
    // the same message does resume.
    EXPECT_EQ(Kinds(Pump()), (std::vector<Kind>{Kind::FocusLost, Kind::FocusGained, Kind::Pause}));
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Kinds(Pump()), std::vector<Kind>{Kind::Resume});
}

TEST_F(GameScreenEvents, AnInputEventPushedAsAWindowEventComesBackAsItself) {
    // 48 bytes in UTF-8, while an SDL text event holds 31 and a closing zero, so it must travel in
    // at least two pieces.
    const std::string longText =
        "A text longer than one SDL piece: \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac\xe2\x82\xac!";
    // Pause has to be last: it ends the batch, and anything after it would be missing from the
    // first Pump.
    const std::vector<InputEvent> sent{{Kind::Down, {270, 480}},
                                       {Kind::Move, {12.5f, 900}},
                                       {Kind::Up, {539, 959}},
                                       {Kind::FingerDown, {100, 200}, 77},
                                       {Kind::FingerMove, {110, 210}, 77},
                                       {Kind::FingerUp, {110, 210}, 77},
                                       {Kind::Back},
                                       {Kind::Backspace},
                                       {Kind::Submit},
                                       {Kind::FocusLost},
                                       {Kind::FocusGained},
                                       {Kind::Pause}};
    for (const InputEvent& e : sent) screen->Push(e);
    const auto got = Pump();
    // Stops here on a mismatch, since the loop indexes both lists by the length of one.
    ASSERT_EQ(Kinds(got), Kinds(sent));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Positions travel as whole window points, 1.6 game pixels each. An x of 12.5 lies at
        // point 238.8, so it cannot come back exactly.
        EXPECT_LE(glm::distance(got[i].position, sent[i].position), ONE_POINT) << i;
        EXPECT_EQ(got[i].finger, sent[i].finger) << i;
    }
    // The screen is still paused from the list above, so this resume counts, and it leaves the
    // shared window unpaused for the next test.
    screen->Push({Kind::Resume});
    screen->Push({Kind::Text, {}, 0, longText});
    const auto typed = Pump();
    ASSERT_GE(typed.size(), 3u) << "resume, then the text in more than one piece";
    EXPECT_EQ(typed[0].kind, Kind::Resume);
    std::string joined;
    for (std::size_t i = 1; i < typed.size(); ++i) {
        EXPECT_EQ(typed[i].kind, Kind::Text);
        joined += typed[i].text;
    }
    EXPECT_EQ(joined, longText);
}

TEST_F(GameScreenEvents, AScriptedRunTakesItsFocusAndBackgroundFromItsScriptAlone) {
    screen->SetScriptedAppState(true);
    // The host's own: a window manager moving the focus, minimising, the system sending the app away.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushApp(SDL_APP_WILLENTERBACKGROUND);
    PushMouse(SDL_MOUSEBUTTONDOWN, {400, 300});
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushApp(SDL_APP_DIDENTERFOREGROUND);
    screen->Push({Kind::FocusLost});
    screen->Push({Kind::FocusGained});
    std::vector<InputEvent> events = PumpAndStep();
    // The six host messages vanish, and the minimise among them does not cut the batch short. The
    // mouse press passes, because this flag covers focus and background alone.
    EXPECT_EQ(Kinds(events), (std::vector<Kind>{Kind::Down, Kind::FocusLost, Kind::FocusGained}));
    EXPECT_TRUE(engine->GetInput().HasFocus());
    EXPECT_FALSE(engine->InBackground());

    // The script's own pause still ends the batch and pauses once.
    screen->Push({Kind::Pause});
    screen->Push({Kind::Pause});
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The first pause ends the batch, so the second one and the focus loss wait for the next Pump,
    // which swallows both.
    EXPECT_EQ(Kinds(PumpAndStep()), std::vector<Kind>{Kind::Pause});
    EXPECT_TRUE(engine->InBackground());
    EXPECT_EQ(Kinds(Pump()), std::vector<Kind>{}) << "the second pause and the host's focus loss add nothing";
    screen->Push({Kind::Resume});
    EXPECT_EQ(Kinds(PumpAndStep()), std::vector<Kind>{Kind::Resume});
    EXPECT_FALSE(engine->InBackground());
    PushMouse(SDL_MOUSEBUTTONUP, {400, 300});
    PumpAndStep();

    screen->SetScriptedAppState(false);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Kinds(Pump()), (std::vector<Kind>{Kind::FocusLost, Kind::FocusGained}))
        << "a player's run has them";
}

TEST_F(GameScreenEvents, AScriptedRunTakesItsPointerKeysAndTextFromItsScriptAlone) {
    // The display's own pointer, moved over the window: a real event of the display, not a pushed one.
    const auto displayMoves = [&](int x, int y) {
        SDL_WarpMouseInWindow(Native(), x, y);
        return Kinds(Pump());
    };
    // Checks the ground for the next step: on a display that reports no motion, the empty list
    // expected below would prove nothing.
    ASSERT_EQ(displayMoves(400, 300), std::vector<Kind>{Kind::Move}) << "the display moves no pointer here";
    screen->SetScriptedInput(true);
    EXPECT_EQ(displayMoves(420, 320), std::vector<Kind>{});
    const std::vector<InputEvent> script{{Kind::Move, {100, 200}},
                                         {Kind::Down, {100, 200}},
                                         {Kind::FingerDown, {300, 400}, 5},
                                         {Kind::Back},
                                         {Kind::Text, {}, 0, "ok"}};
    for (const InputEvent& e : script) screen->Push(e);
    const auto got = Pump();
    ASSERT_EQ(Kinds(got), Kinds(script)) << "the script's own still arrive";
    EXPECT_LE(glm::distance(got[0].position, script[0].position), ONE_POINT);
    // Lets go of the button and the finger while the script is still in charge, so no press is
    // left open on the shared window.
    screen->Push({Kind::Up, {100, 200}});
    screen->Push({Kind::FingerUp, {300, 400}, 5});
    Pump();
    screen->SetScriptedInput(false);
    EXPECT_EQ(displayMoves(440, 340), std::vector<Kind>{Kind::Move}) << "a player's run has them again";
    // Parks the pointer away again, as at the start of the suite, and throws away any move that
    // causes.
    SDL_WarpMouseGlobal(0, 0);
    Pump();
}

TEST_F(GameScreenEvents, TypingThroughTheWindowFillsTheFieldAPressFocused) {
    LoadObjects(R"([{"name": "Target", "components": [{"type": "Listener"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}], "children": [
        {"name": "Name", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [50, 50], "sizeDelta": [300, 60]},
          {"type": "InputField", "onEndEdit": [{"target": "Target", "method": "SetLabel"}]}]}]}])");
    // Takes the field's place from the finished layout, so the press still hits it if the layout
    // changes.
    const glm::vec2 field = WindowPointOf(NodeOf(Layout(), "Canvas/Name").rect.Center());
    PushMouse(SDL_MOUSEBUTTONDOWN, field);
    PushMouse(SDL_MOUSEBUTTONUP, field);
    PumpAndStep();
    ASSERT_TRUE(Get<UiEventSystem>("Canvas").WantsText());
    // The field took focus in the Step, after the window had been pumped. SDL's text input is
    // therefore checked only after one more pump.
    Pump();
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the keyboard comes up for a focused field";
    PushText("Kolibri \xc3\xa9");
    // Removes the whole two-byte character, not its last byte, which leaves "Kolibri " for the "!"
    // to follow. The result also depends on text and keys keeping their order within the batch.
    PushKey(SDLK_BACKSPACE);
    PushText("!");
    PushKey(SDLK_RETURN);
    PumpAndStep();
    EXPECT_EQ(Get<Listener>("Target").got, MsgArg(std::string("Kolibri !")));
    Pump();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "and goes with the focus";
}

TEST_F(GameScreenEvents, AResizedWindowKeepsTheGamesShapeAndItsMapping) {
    // The first size is narrower than the game's shape, with bars above and below; the second is
    // wider, with bars at the sides. The third is nearly exact, where rounding matters most.
    for (const glm::ivec2 size : {glm::ivec2(600, 1200), glm::ivec2(1000, 500), glm::ivec2(541, 961)}) {
        SDL_SetWindowSize(Native(), size.x, size.y);
        Pump();
        ASSERT_EQ(screen->GetWindow().Size(), size);
        const render::Viewport v = screen->GetWindow().GameViewport(DESIGN_SIZE.x / DESIGN_SIZE.y);
        // The viewport has whole pixels, so its shape may be off by one pixel of width: at 500
        // high that is 1/500 = 0.002.
        EXPECT_NEAR(static_cast<float>(v.width) / static_cast<float>(v.height), DESIGN_SIZE.x / DESIGN_SIZE.y,
                    1.0f / static_cast<float>(v.height));
        // The middle of the window is the middle of the game wherever the bars are. Half of 541 is
        // cut to 270, and at 500 high a point is 1.92 game pixels, hence the tolerance of 2.
        PushMouse(SDL_MOUSEBUTTONDOWN, glm::vec2(size) * 0.5f);
        const auto events = Pump();
        ASSERT_FALSE(events.empty());
        // Looks at the last event, because the resize may bring some of the window's own before
        // the press.
        EXPECT_EQ(events.back().kind, Kind::Down);
        EXPECT_LT(glm::distance(events.back().position, DESIGN_SIZE * 0.5f), 2.0f)
            << size.x << " x " << size.y;
    }
}

// Opens a window of its own instead of using the suite's, because the fitting happens as the
// window is created.
TEST(GameWindow, OpensAtTheLargestSizeOfTheGamesShapeTheDisplayHolds) {
    app::WindowDesc desc;
    desc.fitDisplay = true;
    desc.vsync = false;
    desc.msaaSamples = 0;
    desc.allowOffscreen = true;
    std::unique_ptr<app::Window> window;
    try {
        window = std::make_unique<app::Window>(desc);
    } catch (const app::WindowError& error) {
        GTEST_SKIP() << "no window: " << error.what();
    }
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    // Zeros stand for a platform that cannot tell its border sizes; the window is then expected to
    // fill the usable area without any allowance for a frame.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window->GetNative().window.get(), &top, &left, &bottom, &right);
    EXPECT_EQ(window->Size(), render::FitWindow({usable.w, usable.h}, {left + right, top + bottom},
                                                DESIGN_SIZE.x / DESIGN_SIZE.y));
    // Equal on an ordinary display, larger where one window point covers several pixels.
    EXPECT_GE(window->DrawableSize().x, window->Size().x) << "drawn at the drawable's own pixels";
}

}  // namespace
}  // namespace kolibri::test
