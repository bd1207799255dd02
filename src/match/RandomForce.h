// Gives an effect piece (a shard of a shattered floor, racket or target) one push of random direction and
// strength when it starts, so the pieces scatter.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class RandomForce : public Component {
  public:
    // The push's strength varies by a random factor in this range.
    static constexpr float MIN_FACTOR = 0.7f;
    static constexpr float MAX_FACTOR = 1.4f;

    float force = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("force", force);
    }

    void Start() override;
    // Uniform from -1 to 1.
    float GetRandom();
};

}  // namespace kolibri
