// The bonus round's target, a child of the opponent figure: each ball the opponent returns hits it, which
// plays its "Hit" animation and throws out a shattered copy.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Animator;

class Target : public Component {
  public:
    Prefab brokenTarget;
    Ref<Animator> anim;

    template <class F>
    void Fields(F& f) {
        f("brokenTarget", brokenTarget);
        f("anim", anim);
    }

    void Hit();
};

}  // namespace kolibri
