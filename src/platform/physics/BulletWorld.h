// Owns the Bullet objects one simulation needs and tears them down in the order Bullet requires.
// Bullet's predictive (speculative) contacts are switched off: they stop a fast ball at the surface with zero
// restitution, so a tennis ball would die on its first quick bounce. Continuous bodies rely on Bullet's
// motion clamping instead, which parks them at the time of impact and lets the next step bounce them with
// full restitution.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace kolibri::physics {

class BulletWorld {
  public:
    explicit BulletWorld(glm::vec3 gravity);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    btCollisionDispatcher& Dispatcher() { return *dispatcher_; }

    // Exactly one internal step of dt; no accumulator, no interpolation.
    void Step(float dt);

  private:
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
};

}  // namespace kolibri::physics
