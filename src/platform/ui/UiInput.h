// Pointer handling for the UI over one layout pass: the topmost element under the pointer catches it
// (children are above parents, later siblings above earlier ones) and the nearest control at or above it
// responds. A press and a release on the same button click it; a press on a slider drags it; a press on a
// text field focuses it, and a press anywhere else ends the edit. Components with pointer handlers hear the
// press, the drags and the release (UiPointerHandler.h).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"

namespace kolibri {

class Button;
class InputField;
class Slider;

struct UiPointer {
    glm::vec2 position{0.0f};
    bool pressed = false;   // went down this frame
    bool held = false;      // is down now
    bool released = false;  // went up this frame
};

class UiInput {
  public:
    // Reads the layout only when the pointer has something for the UI (see Hears).
    void Apply(const UiLayout& layout, const UiPointer& pointer);
    // Whether the pointer has anything for the UI this frame: it goes down, is held or goes up, or a press
    // still waits for its release.
    bool Hears(const UiPointer& pointer) const;

    // The topmost element under the point that catches the pointer, or nullptr.
    static const UiNode* HitTest(const UiLayout& layout, glm::vec2 point);
    // The control that would respond to a press at the point, or nullptr.
    static const UiNode* ControlAt(const UiLayout& layout, glm::vec2 point);

    // Where the pointer was at the last Apply.
    glm::vec2 LastPosition() const { return last; }
    InputField* Focused() const;

  private:
    void Press(const UiNode* control, glm::vec2 at);
    void Release(const UiNode* control);
    void EndEdit();
    void PressHandler(const UiLayout& layout, const UiNode* hit, glm::vec2 at);
    void DragHandler(const UiLayout& layout, const UiNode* hit, glm::vec2 at);
    void ReleaseHandler(const UiNode* hit, glm::vec2 at);

    Ref<Button> pressedButton;
    Ref<Slider> dragging;
    Ref<InputField> focused;
    Ref<Object> handlerPressed;  // the element whose handlers took the press
    glm::vec2 handlerLast{0.0f};
    glm::vec2 last{0.0f};
};

}  // namespace kolibri
