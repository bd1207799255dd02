// The primary pointer (first finger or left mouse button) in screen pixels, touch count and the back key.
// Hosts queue events; the engine applies them at the start of each frame.
#pragma once

#include <algorithm>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace kolibri {

struct PointerEvent {
    enum class Kind { Down, Move, Up, Back } kind = Kind::Move;
    glm::vec2 position{0.0f};  // pixels, origin top left
};

class Input {
  public:
    // The screen until the host sets the real one.
    explicit Input(glm::vec2 screenSize) : screen(screenSize) {}

    void Queue(const PointerEvent& e) { pending.push_back(e); }

    // Applies the queued events: pressed/released flags describe this frame only.
    void BeginFrame();

    // While a capture is set, every queued event goes to it instead of the game (a full-screen ad owns the
    // screen). A finger held when the capture begins is let go without a release, as a cancelled touch.
    using Capture = std::function<void(const PointerEvent&)>;
    void SetCapture(Capture capture);
    bool Captured() const { return static_cast<bool>(capture); }

    glm::vec2 PointerPosition() const { return position; }
    bool PointerPressed() const { return pressed; }    // went down this frame
    bool PointerHeld() const { return held; }          // is down now
    bool PointerReleased() const { return released; }  // went up this frame
    // Fingers on the screen; the mouse counts as one while its button is down.
    int TouchCount() const { return std::max(fingers, held ? 1 : 0); }
    void SetFingers(int count) { fingers = count; }
    bool BackPressed() const { return back; }

    glm::vec2 ScreenSize() const { return screen; }
    void SetScreenSize(glm::vec2 size) { screen = size; }

  private:
    std::vector<PointerEvent> pending;
    Capture capture;
    glm::vec2 position{0.0f};
    glm::vec2 screen;
    bool pressed = false;
    bool held = false;
    bool released = false;
    bool back = false;
    int fingers = 0;
};

}  // namespace kolibri
