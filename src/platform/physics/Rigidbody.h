// Makes the object's collider a simulated body: mass, gravity, velocity, the kinematic flag (a kinematic
// body hangs still where it is), continuous collision detection for fast objects.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace kolibri {

class Collider;

class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool continuous = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    template <class F>
    void Fields(F& f) {
        f("mass", mass);
        f("useGravity", useGravity);
        f("isKinematic", isKinematic);
        f("continuous", continuous);
        f("drag", drag);
        f("angularDrag", angularDrag);
        f("freezeRotation", freezeRotation);
    }

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 v);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    // A continuous force for the next physics step only: that step changes the velocity by
    // force x step time / mass. Forces added before the same step add up; kinematic bodies ignore them.
    void AddForce(glm::vec3 force) { pendingForce += force; }

  private:
    friend class PhysicsScene;
    Collider* GetCollider() const;
    glm::vec3 pendingVelocity{0.0f};  // kept while no body exists yet
    glm::vec3 pendingForce{0.0f};     // taken by the next physics step
};

}  // namespace kolibri
