// One body of a PhysicsWorld as Bullet sees it: shape and rigid body, in the world for exactly its lifetime.
// It also keeps what Bullet forgets while a dynamic body is frozen as kinematic (mass, inertia, the velocity
// to leave with) and picks the collision filters that decide who meets whom.
#pragma once

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace kolibri::physics {

class BulletBody {
  public:
    // Joins `world`. Throws std::invalid_argument for a shape without volume or a movable body without mass.
    BulletBody(btDiscreteDynamicsWorld& world, const BodyDesc& desc);
    ~BulletBody();  // leaves the world
    BulletBody(const BulletBody&) = delete;
    BulletBody& operator=(const BulletBody&) = delete;

    // Stamps the id on the Bullet object so contacts can be traced back to it.
    void Tag(BodyId id);
    static BodyId IdOf(const btCollisionObject& object);

    void SetTransform(glm::vec3 position, glm::quat rotation);
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);

    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return kinematic_; }

    std::uint64_t User() const { return user_; }

  private:
    void Join();
    void Leave();
    void Freeze();
    void Release();

    btDiscreteDynamicsWorld& world_;
    std::unique_ptr<btCollisionShape> shape_;
    const bool isStatic_;
    const bool trigger_;
    const float mass_;
    const btVector3 inertia_;
    const std::uint64_t user_;
    bool kinematic_;
    std::optional<glm::vec3> releaseVelocity_;  // set while frozen, applied when the body turns dynamic again
    std::unique_ptr<btRigidBody> body_;         // after the shape it points at
};

}  // namespace kolibri::physics
