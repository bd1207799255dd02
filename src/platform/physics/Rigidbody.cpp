/*
 * Forwards velocity and the kinematic flag to the collider's body in the scene's physics world,
 * and falls back on the component's own fields while there is no body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace kolibri {

Collider* Rigidbody::GetCollider() const {
    Collider* c = GetObject().GetComponent<Collider>();
    // A collider whose body is not made yet counts as none.
    return c && c->Body().IsValid() ? c : nullptr;
}

glm::vec3 Rigidbody::Velocity() const {
    const Collider* c = GetCollider();
    return c ? PhysicsScene::Of(GetScene()).World().Velocity(c->Body()) : pendingVelocity;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    // Stored even when a body exists, though Velocity() then reads the body.
    pendingVelocity = v;
    if (const Collider* c = GetCollider()) PhysicsScene::Of(GetScene()).World().SetVelocity(c->Body(), v);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (const Collider* c = GetCollider())
        PhysicsScene::Of(GetScene()).World().SetKinematic(c->Body(), kinematic);
}

}  // namespace kolibri
