/*
 * Fires the hit animation, then spawns the shattered copy where the target stands; either is
 * skipped when not set.
 */
#include "match/Target.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/TraceCall.h"

namespace kolibri {

void Target::Hit() {
    TraceCall(*this, "Hit");
    if (anim) anim->SetTrigger("Hit");
    if (!brokenTarget.Empty())
        GetEngine().Scenes().Instantiate(brokenTarget, GetTransform().Position(), std::nullopt);
}

}  // namespace kolibri
