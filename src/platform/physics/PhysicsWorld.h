// Rigid-body simulation for the game, engine independent: bodies behind typed handles, fixed steps, and the
// pairs that began touching in each step. Bullet stays behind the implementation.
//
// Triggers are ordinary rigid bodies flagged to have no contact response, watched through the same contact
// manifolds as solid bodies, rather than ghost objects: one detection path for both, no extra broadphase
// callback, any body kind can be a trigger, and moving a trigger is moving a body. A trigger counts as
// overlapping while Bullet reports real penetration; it watches dynamic and kinematic bodies, never static
// geometry or other triggers.
//
// Solid pairs count as touching while their contact manifold holds points. Bullet keeps points up to a small
// separation, which gives resting bodies hysteresis: a ball that settles reports one contact, not one per
// jitter.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Contact.h"

namespace kolibri::physics {

class PhysicsWorld {
  public:
    explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // Throws std::invalid_argument for a shape without volume or a dynamic/kinematic body without mass.
    BodyId Add(const BodyDesc& desc);
    // Safe between steps, also for bodies listed in Entered(); a stale or invalid id is ignored.
    void Remove(BodyId id);
    bool Contains(BodyId id) const;

    // Dynamic bodies are teleported and keep their velocity; kinematic bodies are moved, so they push what
    // lies in their way; static bodies and triggers are put there.
    void SetTransform(BodyId id, glm::vec3 position, glm::quat rotation);
    // Stale ids read as the origin, identity rotation and zero velocity.
    glm::vec3 Position(BodyId id) const;
    glm::quat Rotation(BodyId id) const;
    glm::vec3 Velocity(BodyId id) const;
    // Wakes a dynamic body. On a kinematic body the velocity is kept and applied when it turns dynamic again;
    // static bodies ignore it.
    void SetVelocity(BodyId id, glm::vec3 velocity);

    // A kinematic body hangs still where it is; turning it back restores its mass and gravity. Static bodies
    // ignore this.
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const;

    // Exactly one step of dt seconds (dt <= 0 is ignored); the same calls always give the same results.
    void Step(float dt);

    // Pairs that began touching or overlapping during the last Step, each pair once, ordered by (a, b).
    // Only Step rewrites this list.
    const std::vector<Contact>& Entered() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kolibri::physics
