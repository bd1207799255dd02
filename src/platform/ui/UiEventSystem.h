// Feeds the engine's pointer and the frame's typed text to the UI of the canvas it sits on, once per frame
// in Update, so windowed and headless runs (scripted and recorded input included) click, drag, focus and
// type the same way.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace kolibri {

class UiEventSystem : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    void Update() override;

    // Where the pointer was at this component's last Update: over any UI that catches it, over a control that
    // responds. Worked out when asked, not every frame.
    bool PointerOverUi();
    bool PointerOverInteractable();
    // Asked afresh for any point, for code that runs before this component's Update in the frame.
    bool InteractableAt(glm::vec2 screenPoint);
    // A text field has the focus: the host should turn on text input (the on-screen keyboard on phones).
    bool WantsText() const { return input.Focused() != nullptr; }
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();

  private:
    bool CaughtAbove(glm::vec2 point);
    // Lays the canvas out again only when something it depends on changed.
    void Relayout(glm::vec2 screen);

    UiInput input;
    UiLayout above;   // canvases with a higher sort order, for presses they catch
    UiLayout layout;  // this canvas, kept from frame to frame
};

}  // namespace kolibri
