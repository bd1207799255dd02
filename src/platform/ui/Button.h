// A UI button: on click it plays its click sound and sends each listener's method by name to its target
// object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/MethodListener.h"

namespace kolibri {

using ClickListener = MethodListener;

class Button : public Component {
  public:
    std::vector<ClickListener> onClick;
    bool interactable = true;
    bool dimWhenDisabled = true;       // a switch that locks itself while it moves keeps its look
    bool gloss = true;                 // the light band across the top of the face (off for dark, flat faces)
    std::string clickSound = "click";  // empty for a silent button

    template <class F>
    void Fields(F& f) {
        f("onClick", onClick);
        f("interactable", interactable);
        f("dimWhenDisabled", dimWhenDisabled);
        f("gloss", gloss);
        f("clickSound", clickSound);
    }

    void Click();

    // Held down by the pointer right now; the painter sinks the face.
    bool Pressed() const { return pressed; }
    void SetPressed(bool value) { pressed = value; }

  private:
    bool pressed = false;
};

}  // namespace kolibri
