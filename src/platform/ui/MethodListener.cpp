/*
 * Looks up the target at each call and sends it the method, skipping a target that is gone.
 */
#include "platform/ui/MethodListener.h"

namespace kolibri {

void MethodListener::Invoke(const MsgArg& value) const {
    Object* to = target.Get();
    if (!to) return;
    Send(*to, method, arg.empty() ? value : MsgArg(arg));
}

}  // namespace kolibri
