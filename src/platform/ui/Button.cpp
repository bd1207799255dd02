#include "platform/ui/Button.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace kolibri {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    if (!clickSound.empty()) PlayOneShot(GetObject(), clickSound);
    for (auto& listener : onClick) listener.Invoke();
}

}  // namespace kolibri
