// Pointer events for components on UI elements. A press reaches the nearest element at or above the one hit
// that carries a handler, unless a control (button, slider, text field) comes first; that element then hears
// every drag and the release, wherever the pointer goes.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace kolibri {

class Object;

struct UiPointerEvent {
    glm::vec2 position{0.0f};  // screen pixels
    glm::vec2 delta{0.0f};     // movement since the previous event, in the canvas's reference pixels
    Object* hit = nullptr;     // the topmost element under the pointer that catches it; null over nothing
};

// Mixed into a Component; only enabled components on active objects hear events.
class UiPointerHandler {
  public:
    virtual ~UiPointerHandler() = default;
    virtual void OnPointerDown(const UiPointerEvent& /*event*/) {}
    virtual void OnPointerUp(const UiPointerEvent& /*event*/) {}
    virtual void OnDrag(const UiPointerEvent& /*event*/) {}
};

std::vector<UiPointerHandler*> PointerHandlersOf(const Object& object);

}  // namespace kolibri
