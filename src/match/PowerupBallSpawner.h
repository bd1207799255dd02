// Places the occasional power-up ball on the court between points.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class PowerupBallSpawner : public Component {
  public:
    Prefab powerup;
    int chance = 3;
    float range = 2.0f;

    template <class F>
    void Fields(F& f) {
        f("powerup", powerup);
        f("chance", chance);
        f("range", range);
    }

    void RandomSpawn();
};

}  // namespace kolibri
