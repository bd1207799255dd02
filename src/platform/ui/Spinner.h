// Turns its element round and round in real time while it shows: a waiting indicator whose children (dots
// off its centre) circle it, paused game or not.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class Spinner : public Component {
  public:
    float degreesPerSecond = 360.0f;

    template <class F>
    void Fields(F& f) {
        f("degreesPerSecond", degreesPerSecond);
    }

    void Update() override;
};

}  // namespace kolibri
