/*
 * Invokes the click listeners in list order, provided the button is interactable, active and
 * enabled.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"

namespace kolibri {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    for (auto& listener : onClick) listener.Invoke();
}

}  // namespace kolibri
