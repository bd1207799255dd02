/*
 * Advances a damped spring by one step, with the velocity passed in and out as its only memory.
 */
#include "match/SmoothDamp.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace kolibri {

namespace {
// Keeps the division by the smoothing time away from zero.
constexpr float MIN_SMOOTH_TIME = 0.0001f;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 goal, glm::vec3& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / std::max(MIN_SMOOTH_TIME, smoothTime);
    const float x = omega * dt;
    // Pade-style fit of exp(-x), cheap and stable for any dt.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 offset = current - goal;
    const glm::vec3 pull = (velocity + omega * offset) * dt;
    velocity = (velocity - omega * pull) * decay;
    const glm::vec3 next = goal + (offset + pull) * decay;
    // Positive only when the step went past the goal: from 0 to a goal of 10, landing on 11 gives
    // 10 * 1.
    if (glm::dot(goal - current, next - goal) > 0.0f) {
        velocity = glm::vec3(0.0f);
        return goal;
    }
    return next;
}

}  // namespace kolibri
