// The match camera rig: follows a node from behind and above on a damped spring, tilts down to a fixed
// pitch, yaws with the node's sideways position, zooms for the serve, hands the view to another node for a
// while and shakes on hard hits. Disabled at scene start; the player's first strike enables it for good.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class CameraMovement : public Component {
  public:
    // The camera's pitch settles just past this, tilting down at TILT_SPEED degrees per second.
    static constexpr float TILT_LIMIT = 37.0f;
    static constexpr float TILT_SPEED = 40.0f;
    // The yaw that looks along -z, down the court from the player's end.
    static constexpr float DOWN_COURT_YAW = 180.0f;

    float distance = -7.5f;      // wanted camera z = node z - distance
    float height = 6.0f;         // above the node; scaled by Zoom
    float smoothness = 0.3f;     // follow spring's smoothing time, seconds
    float rotationForce = 0.0f;  // yaw degrees per world unit of the node's x
    float zoomHeightMultiplier = 0.8f;
    Ref<Object> camTarget;
    glm::vec3 velocity{0.0f};  // the follow spring's state

    template <class F>
    void Fields(F& f) {
        f("distance", distance);
        f("height", height);
        f("smoothness", smoothness);
        f("rotationForce", rotationForce);
        f("zoomHeightMultiplier", zoomHeightMultiplier);
        f("camTarget", camTarget);
        f("velocity", velocity);
    }

    void LateUpdate() override;

    void Zoom(bool zoomIn);
    Routine Shake(float duration, float amount);
    Routine Switch(Object* newTarget, float duration, float smooth);
    // Runs Switch as a routine of the rig itself, for callers that should not own it.
    void SwitchTargetTemp(Object* newTarget, float duration, float smooth);

  private:
    void Tilt(float dt);
    void Yaw(float targetX);
};

}  // namespace kolibri
