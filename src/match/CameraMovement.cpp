#include "match/CameraMovement.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "match/SmoothDamp.h"
#include "platform/core/Engine.h"
#include "platform/core/TraceCall.h"

namespace kolibri {

namespace {
constexpr float FULL_TURN = 360.0f;
// The rig returns to its own target this long after a Switch, still on the switch's smoothing.
constexpr double SWITCH_RETURN_SECONDS = 1.0;

// Pitch, yaw, roll in degrees of a rotation built yaw about y, then pitch about x, then roll about z; the
// same convention as Transform's Euler angles, here for the local rotation.
glm::vec3 EulerOf(glm::quat q) {
    const glm::mat3 m = glm::toMat3(q);
    const float pitch = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    const float yaw = std::atan2(m[2][0], m[2][2]);
    const float roll = std::atan2(m[0][1], m[1][1]);
    return glm::degrees(glm::vec3(pitch, yaw, roll));
}

glm::quat FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
}  // namespace

void CameraMovement::LateUpdate() {
    if (!camTarget) return;
    const float dt = static_cast<float>(GetEngine().GetTime().DeltaTime());
    Tilt(dt);
    const glm::vec3 target = camTarget->GetTransform().Position();
    const glm::vec3 goal(target.x, target.y + height, target.z - distance);
    Transform& t = GetTransform();
    t.SetPosition(SmoothDamp(t.Position(), goal, velocity, smoothness, dt));
    Yaw(target.x);
}

void CameraMovement::Tilt(float dt) {
    Transform& t = GetTransform();
    glm::vec3 euler = EulerOf(t.LocalRotation());
    // Pitch counted 0 to 360: a camera tilted up (say 350) is past the limit and left alone.
    if (euler.x < 0.0f) euler.x += FULL_TURN;
    if (euler.x >= TILT_LIMIT) return;
    euler.x += TILT_SPEED * dt;
    t.SetLocalRotation(FromEuler(euler));
}

void CameraMovement::Yaw(float targetX) {
    Transform& t = GetTransform();
    const glm::vec3 euler = t.EulerAngles();
    t.SetEulerAngles({euler.x, targetX * rotationForce - DOWN_COURT_YAW, euler.z});
}

void CameraMovement::Zoom(bool zoomIn) {
    TraceCall(*this, zoomIn ? "Zoom(true)" : "Zoom(false)");
    height = zoomIn ? height * zoomHeightMultiplier : height / zoomHeightMultiplier;
}

Routine CameraMovement::Shake(float duration, float amount) {
    TraceCall(*this, "Shake");
    Random& random = GetEngine().GetRandom();
    const Time& time = GetEngine().GetTime();
    double elapsed = 0.0;
    while (elapsed < duration) {
        // While game time stands still (pause) the follow spring cannot pull the camera back, so the shake
        // holds too instead of wandering off.
        if (time.DeltaTime() > 0.0) {
            const float rx = random.Range(-1.0f, 1.0f);
            const float ry = random.Range(-1.0f, 1.0f);
            const float rz = random.Range(-1.0f, 1.0f);
            GetTransform().SetPosition(GetTransform().Position() + glm::vec3(rx, ry, rz) * amount);
        }
        elapsed += time.DeltaTime();
        co_await NextFrame();
    }
}

Routine CameraMovement::Switch(Object* newTarget, float duration, float smooth) {
    TraceCall(*this, "Switch");
    const Ref<Object> previous = camTarget;
    const float previousSmooth = smoothness;
    camTarget = newTarget;
    smoothness = smooth;
    co_await Wait(duration);
    camTarget = previous;
    co_await Wait(SWITCH_RETURN_SECONDS);
    smoothness = previousSmooth;
}

void CameraMovement::SwitchTargetTemp(Object* newTarget, float duration, float smooth) {
    TraceCall(*this, "SwitchTargetTemp");
    StartRoutine(Switch(newTarget, duration, smooth));
}

}  // namespace kolibri
