// An engine system that lives as long as the scene and runs in fixed steps of scaled time, such as physics.
// The scene keeps one of each kind and steps them; each is made by its own folder on first use, so the core
// knows none of them by name.
#pragma once

#include "platform/core/EngineDefaults.h"

namespace kolibri {

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Called every STEP_SECONDS of scaled time, whatever the frame rate.
    virtual void FixedStep(double dt) = 0;
};

}  // namespace kolibri
