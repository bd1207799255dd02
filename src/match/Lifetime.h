// Removes a short-lived effect object a set time after it starts.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class Lifetime : public Component {
  public:
    float lifetime = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("lifetime", lifetime);
    }

    void Start() override { StartRoutine(Expire()); }

  private:
    Routine Expire();
};

}  // namespace kolibri
