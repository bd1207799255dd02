// Places the occasional power-up ball on a line across the court between points: one spawn in `chance`
// attempts, and never a second one while the first still floats.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class PowerupBallSpawner : public Component {
  public:
    Prefab powerup;
    float range = 2.0f;  // half-width of the spawn line, world units
    int chance = 3;
    Ref<Object> ball;  // the power-up now on the court; empty or destroyed when there is none

    template <class F>
    void Fields(F& f) {
        f("powerup", powerup);
        f("range", range);
        f("chance", chance);
    }

    void RandomSpawn();
};

}  // namespace kolibri
