// Critically damped smoothing of a position toward a goal: the spring the follow camera rides on.
// Frame-rate independent, never overshoots, and the caller keeps the spring's velocity between frames.
#pragma once

#include <glm/vec3.hpp>

namespace kolibri {

// One step of `dt` seconds with smoothing time `smoothTime` (clamped to a small positive floor); updates
// `velocity` and returns the new position. A step that would pass the goal lands on it and stops.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 goal, glm::vec3& velocity, float smoothTime, float dt);

}  // namespace kolibri
