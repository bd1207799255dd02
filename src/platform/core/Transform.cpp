/*
 * Keeps placement as local values and works out world values on demand by walking up the parent
 * chain; no world matrix is cached. World setters convert into the parent's space and end in the
 * local setters, which bump the version through Changed. SetParent changes both ends of the parent
 * and child link together, then has the owner and its scene catch up with the new tree.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

// Descendants are bumped too, since their world placement moves with this one though their local
// values stay the same.
void Transform::Changed() {
    ++version;
    for (Transform* child : children) child->Changed();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition = p;
    Changed();
}

void Transform::SetLocalRotation(glm::quat r) {
    localRotation = glm::normalize(r);
    Changed();
}

void Transform::SetLocalScale(glm::vec3 s) {
    localScale = s;
    Changed();
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent ? parent->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
    return parent ? glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

glm::quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetPosition(glm::vec3 world) {
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(world, 1.0f)) : world);
}

void Transform::SetRotation(glm::quat world) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    SetRotation(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::EulerAngles() const {
    // Inverse of SetEulerAngles' yaw-pitch-roll order.
    const glm::mat3 m = glm::toMat3(Rotation());
    // Column 2 is the forward axis, whose y is -sin(pitch): a pitch of 30 degrees gives -0.5, and
    // asin(0.5) gives 30 back. The clamp keeps a value rounded just past 1 from turning into NaN.
    const float pitch = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    const float yaw = std::atan2(m[2][0], m[2][2]);
    const float roll = std::atan2(m[0][1], m[1][1]);
    return glm::degrees(glm::vec3(pitch, yaw, roll));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(glm::vec3 target) {
    const glm::vec3 dir = target - Position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Looking almost straight up or down, forward and up are nearly parallel and span no plane to
    // build a rotation from; z serves as up instead.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(forward, up));
}

glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent) return;
    // Never under itself or its own descendant: the tree would become a cycle.
    for (const Transform* t = newParent; t; t = t->parent)
        if (t == this) {
            assert(!"an object cannot go under itself or its own descendant");
            return;
        }
    // World values and the active state depend on the parent chain, so they are read before the
    // link changes.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = owner.ActiveInHierarchy();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scale divides out per axis: a world scale of 2 under a parent of scale 4 becomes a local
        // 0.5.
        SetLocalScale(parent ? worldScale / parent->LossyScale() : worldScale);
    } else {
        // The local values stay, but the world placement may now differ, so the version has to
        // move here as well.
        Changed();
    }
    // Moving under an inactive parent deactivates the object, and back.
    owner.RefreshActive();
    owner.GetScene().TreeChanged();
    owner.PropagateActive(wasActive);
}

}  // namespace kolibri
