/*
 * Awake hooks a listener onto the animator beside the camera, and a matching trigger starts the
 * Zoom routine.
 */
#include "match/CameraZoom.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Easing.h"

namespace kolibri {

void CameraZoom::Awake() {
    camera = GetObject().GetComponent<Camera>();
    Animator* animator = GetObject().GetComponent<Animator>();
    if (!camera || !animator) return;
    animator->AddListener([this](const std::string& name, const Animator::Value& value) {
        // A trigger carries no value, hence the monostate check; a bool of the same name is
        // ignored.
        if (name == trigger && std::holds_alternative<std::monostate>(value)) StartRoutine(Zoom());
    });
}

Routine CameraZoom::Zoom() {
    const float from = camera->fov;
    const Ease curve = EaseByName(ease).value_or(Ease::InQuad);
    const Time& time = GetEngine().GetTime();
    double elapsed = 0.0;
    while (elapsed < duration) {
        elapsed += time.DeltaTime();
        const float t = std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
        // From 60 to 40 degrees, half the duration gives 0.25 on inQuad, so 55.
        camera->fov = glm::mix(from, fov, Evaluate(curve, t));
        co_await NextFrame();
    }
    // Also covers a zero duration, when the loop never runs.
    camera->fov = fov;
}

}  // namespace kolibri
