// Floats an effect object (a pop-up) along its own up axis at a steady speed.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class MoveUp : public Component {
  public:
    float speed = 1.0f;  // units per second

    template <class F>
    void Fields(F& f) {
        f("speed", speed);
    }

    void Update() override;
};

}  // namespace kolibri
