// Placement of an object: local position, rotation and scale under an optional parent, with world
// conversions.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace kolibri {

class Object;

class Transform {
  public:
    explicit Transform(Object& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return owner; }

    glm::vec3 LocalPosition() const { return localPosition; }
    glm::quat LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);

    // World scale as the product of the local scales (exact without rotated non-uniform parents).
    glm::vec3 LossyScale() const;
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    // Yaw/pitch/roll in degrees, applied as yaw about y, then pitch about x, then roll about z.
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 EulerAngles() const;

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    // Turns the object so that its forward axis (+z) points at the target, keeping world up.
    void LookAt(glm::vec3 target);

    Transform* Parent() const { return parent; }
    const std::vector<Transform*>& Children() const { return children; }
    // Reparents; keeps the world placement when asked (the default for code), not for data loading.
    void SetParent(Transform* newParent, bool keepWorld = true);

    // Bumped on every change, so bodies that mirror this transform can tell a teleport from their own writes.
    unsigned long Version() const { return version; }

  private:
    void Changed();

    Object& owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    unsigned long version = 0;
};

}  // namespace kolibri
