// The scene's physics: keeps bodies in step with their objects, runs fixed steps of scaled time, and
// delivers collision and trigger entries to both objects' components.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/physics/PhysicsWorld.h"

namespace kolibri {

class Scene;
class Collider;

class PhysicsScene {
  public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene();

    physics::PhysicsWorld& World() { return *world; }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Runs as many fixed steps as the scaled time allows (none while the time scale is 0).
    void Step(double scaledDt);

  private:
    void SyncIn();
    void ApplyForces(double dt);
    void SyncOut();
    void Dispatch();

    Scene& scene;
    std::unique_ptr<physics::PhysicsWorld> world;
    std::map<std::uint64_t, Collider*> colliders;  // by body user id, in creation order
    std::uint64_t nextUser = 1;
    double accumulator = 0.0;
};

}  // namespace kolibri
