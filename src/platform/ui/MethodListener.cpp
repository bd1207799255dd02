#include "platform/ui/MethodListener.h"

namespace kolibri {

void MethodListener::Invoke(const MsgArg& value) const {
    Object* to = target.Get();
    if (!to) return;
    if (arg.empty()) {
        Send(*to, method, value);
    } else {
        Send(*to, method, MsgArg(arg));
    }
}

}  // namespace kolibri
