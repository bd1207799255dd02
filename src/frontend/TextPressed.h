// A label that dips while its element is held down, as if pressed into the button face.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointerHandler.h"

namespace kolibri {

class TextPressed : public Component, public UiPointerHandler {
  public:
    Ref<RectTransform> textRect;  // the label's layout box
    float UnitsToMove = 0.0f;     // the label's y while pressed, in reference pixels (down is positive)
    glm::vec2 vector2{0.0f};      // where the label sat when the component started

    template <class F>
    void Fields(F& f) {
        f("textRect", textRect);
        f("UnitsToMove", UnitsToMove);
    }

    void Start() override;
    void OnPointerDown(const UiPointerEvent& event) override;
    void OnPointerUp(const UiPointerEvent& event) override;
};

}  // namespace kolibri
