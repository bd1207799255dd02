#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Messages.h"

namespace kolibri {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    for (auto& listener : onClick) {
        Object* target = listener.target.Get();
        if (!target) continue;
        if (listener.arg.empty())
            Send(*target, listener.method);
        else
            Send(*target, listener.method, MsgArg(listener.arg));
    }
}

}  // namespace kolibri
