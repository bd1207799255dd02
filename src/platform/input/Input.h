// Everything the player does to the device, as the engine sees it: the primary pointer (the first finger or
// the left mouse button) in screen pixels, the fingers on the screen, the back key, typed text, and the app
// losing the focus or going to the background. Hosts and scripts queue events; the engine applies them at
// the start of each frame, so a queue that is recorded replays the same session.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace kolibri {

struct InputEvent {
    enum class Kind {
        Down,  // the primary pointer
        Move,
        Up,
        Back,
        FingerDown,  // one finger of a touch screen, by its id; the first one drives the primary pointer
        FingerMove,
        FingerUp,
        Text,  // typed UTF-8 text, for the focused text field
        Backspace,
        Submit,
        Pause,  // the app goes to the background
        Resume,
        FocusGained,
        FocusLost,
    } kind = Kind::Move;
    glm::vec2 position{0.0f};  // pixels, origin top left: pointer and finger events
    std::int64_t finger = 0;   // finger events
    std::string text{};        // Text

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Most callers queue and capture pointer events only.
using PointerEvent = InputEvent;

class Input {
  public:
    // The screen until the host sets the real one.
    explicit Input(glm::vec2 screenSize) : screen(screenSize) {}

    void Queue(const InputEvent& e) { pending.push_back(e); }

    // Applies the queued events in order: pressed/released flags and the text edits describe this frame only.
    void BeginFrame();

    // While a capture is set, the pointer, back and text events go to it instead of the game (a full-screen
    // ad owns the screen); the app's pause and focus events still reach the game. A finger held when the
    // capture begins is let go without a release, as a cancelled touch.
    using Capture = std::function<void(const InputEvent&)>;
    void SetCapture(Capture capture);
    bool Captured() const { return static_cast<bool>(capture); }

    glm::vec2 PointerPosition() const { return position; }
    bool PointerPressed() const { return pressed; }    // went down this frame
    bool PointerHeld() const { return held; }          // is down now
    bool PointerReleased() const { return released; }  // went up this frame
    // Fingers on the screen; the mouse counts as one while its button is down.
    int TouchCount() const { return std::max(static_cast<int>(fingers.size()), held ? 1 : 0); }
    bool BackPressed() const { return back; }
    // This frame's typed text, backspaces and submits in the order they came (Text, Backspace, Submit).
    const std::vector<InputEvent>& TextEdits() const { return edits; }
    bool InBackground() const { return background; }
    bool HasFocus() const { return focus; }

    glm::vec2 ScreenSize() const { return screen; }
    void SetScreenSize(glm::vec2 size) { screen = size; }

  private:
    void Apply(const InputEvent& e);
    void ApplyFinger(const InputEvent& e);
    void Deliver(const InputEvent& e);  // to the capture or the game
    void ApplyToGame(const InputEvent& e);
    // A touch that cannot end normally (the app loses the focus or goes away) ends where it is, released.
    void LetGo();

    std::vector<InputEvent> pending;
    std::vector<InputEvent> applying;  // this frame's, while they are applied
    Capture capture;
    glm::vec2 position{0.0f};
    glm::vec2 screen;
    bool pressed = false;
    bool held = false;
    bool released = false;
    bool back = false;
    std::vector<std::int64_t> fingers;  // ids, in the order they went down
    bool primaryFinger = false;         // fingers.front() drives the primary pointer
    std::vector<InputEvent> edits;
    bool background = false;
    bool focus = true;
};

}  // namespace kolibri
