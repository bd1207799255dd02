/*
 * Swaps the two images on pointer events; each handler sets both, so one is shown as the other is
 * hidden.
 */
#include "frontend/CustomButton.h"

#include "frontend/Show.h"
#include "platform/core/Engine.h"

namespace kolibri {

void CustomButton::OnPointerDown(const UiPointerEvent&) {
    Show(NormalButton, false);
    Show(PressedButton, true);
}

void CustomButton::OnPointerUp(const UiPointerEvent&) {
    Show(NormalButton, true);
    Show(PressedButton, false);
    GetEngine().Log(" Called From Press Up");
}

}  // namespace kolibri
