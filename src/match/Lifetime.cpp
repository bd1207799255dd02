/*
 * Waits out the configured lifetime, then removes the whole object, not just this component.
 */
#include "match/Lifetime.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

Routine Lifetime::Expire() {
    co_await Wait(lifetime);
    GetScene().Destroy(GetObject());
}

}  // namespace kolibri
