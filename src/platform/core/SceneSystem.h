// An engine system that lives as long as the scene and runs in fixed steps of scaled time, such as physics.
// The scene keeps one of each kind and steps them; each is made by its own folder on first use, so the core
// knows none of them by name.
#pragma once

namespace kolibri {

class SceneSystem {
  public:
    // Every fixed step is this long, whatever the frame rate.
    static constexpr double FIXED_DELTA_TIME = 1.0 / 60.0;

    virtual ~SceneSystem() = default;
    virtual void FixedStep(double dt) = 0;
};

}  // namespace kolibri
