// A button drawn with two images: the pressed look replaces the normal one while it is held down.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiPointerHandler.h"

namespace kolibri {

class CustomButton : public Component, public UiPointerHandler {
  public:
    Ref<Object> NormalButton, PressedButton;

    template <class F>
    void Fields(F& f) {
        f("NormalButton", NormalButton);
        f("PressedButton", PressedButton);
    }

    void OnPointerDown(const UiPointerEvent& event) override;
    void OnPointerUp(const UiPointerEvent& event) override;
};

}  // namespace kolibri
