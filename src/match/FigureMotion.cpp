/*
 * Stateless helpers that compute a step, turn or direction from their arguments; callers supply
 * the step size or fraction for each call.
 */
#include "match/FigureMotion.h"

#include <glm/geometric.hpp>

#include "platform/anim/Particles.h"
#include "platform/core/Transform.h"

namespace kolibri::figure {

bool IsZero(glm::vec3 v) {
    return glm::dot(v, v) < ZERO_TARGET_SQR;
}

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float dist = glm::length(d);
    // Returning the target itself prevents overshoot: steps of 3 toward 10 give 3, 6, 9, 10. The
    // zero test keeps the division below from running on equal points.
    if (dist <= maxStep || dist == 0.0f) return to;
    return from + d / dist * maxStep;
}

void TurnToward(Transform& t, float yawDegrees, float fraction) {
    const glm::vec3 e = t.EulerAngles();
    const glm::vec3 pr = glm::radians(glm::vec3(e.x, yawDegrees, e.z));
    const glm::quat goal = glm::angleAxis(pr.y, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(pr.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(pr.z, glm::vec3(0, 0, 1));
    // The clamp stops a large fraction from turning past the goal.
    t.SetRotation(glm::slerp(t.Rotation(), goal, glm::clamp(fraction, 0.0f, 1.0f)));
}

void SetDust(Particles* dust, bool on) {
    if (!dust) return;
    // Play and Stop are called only on a change, so callers may repeat the same request each
    // frame.
    if (on && !dust->IsPlaying()) dust->Play();
    if (!on && dust->IsPlaying()) dust->Stop();
}

glm::vec3 Direction(glm::vec3 v) {
    const float len = glm::length(v);
    return len <= 1e-5f ? glm::vec3(0.0f) : v / len;
}

}  // namespace kolibri::figure
