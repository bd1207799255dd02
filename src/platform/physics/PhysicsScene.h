// The scene's physics: keeps bodies in step with their objects, runs the scene's fixed steps, and delivers
// collision and trigger entries to both objects' components. Made the first time a collider needs it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace kolibri {

class Collider;

class PhysicsScene : public SceneSystem {
  public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    static PhysicsScene& Of(Scene& scene) { return scene.System<PhysicsScene>(); }

    physics::PhysicsWorld& World() { return *world; }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void FixedStep(double dt) override;

  private:
    void SyncIn();
    void ApplyForces(double dt);
    void SyncOut();
    void Dispatch();
    Collider* Find(std::uint64_t user) const;

    std::unique_ptr<physics::PhysicsWorld> world;
    // By body user id, which grows with each body: creation order, walked three times a step.
    std::vector<std::pair<std::uint64_t, Collider*>> colliders;
    std::uint64_t nextUser = 1;
};

}  // namespace kolibri
