/*
 * Looks up the Animator on its own object and keeps the pointer.
 */
#include "frontend/SlideAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"

namespace kolibri {

void SlideAnimation::Awake() {
    anim = GetObject().GetComponent<Animator>();
}

}  // namespace kolibri
