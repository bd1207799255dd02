// Movement helpers shared by the two figures: straight runs that never overshoot, smooth turning about
// the vertical axis, and the running-dust toggle.
#pragma once

#include <glm/vec3.hpp>

namespace kolibri {

class Transform;
class Particles;

namespace figure {

// Squared length below which a target vector counts as "nowhere".
inline constexpr float ZERO_TARGET_SQR = 1e-10f;
// Distance within which a figure has arrived.
inline constexpr float ARRIVED = 0.1f;

bool IsZero(glm::vec3 v);
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep);
// Slerps the rotation toward yaw `yawDegrees` (keeping pitch and roll) by `fraction`.
void TurnToward(Transform& t, float yawDegrees, float fraction);
void SetDust(Particles* dust, bool on);
// Normalised direction, or zero for a vector of length 1e-5 or less.
glm::vec3 Direction(glm::vec3 v);

}  // namespace figure
}  // namespace kolibri
