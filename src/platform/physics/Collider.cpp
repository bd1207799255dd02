/*
 * Translates a collider's editable fields into a physics shape and keeps it registered with its
 * scene's PhysicsScene while enabled; PhysicsScene::Add calls back into MakeShape to create the
 * body.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsScene.h"

namespace kolibri {

physics::Shape Collider::MakeShape() const {
    physics::Shape s;
    if (shape == "sphere") {
        s.type = physics::Shape::Type::Sphere;
    } else if (shape == "capsule") {
        s.type = physics::Shape::Type::Capsule;
    } else {
        // Any other string, a misspelt one included, gives a box.
        s.type = physics::Shape::Type::Box;
    }
    s.halfExtents = size * 0.5f;
    s.radius = radius;
    s.height = height;
    return s;
}

void Collider::OnEnable() {
    PhysicsScene::Of(GetScene()).Add(*this);
}
void Collider::OnDisable() {
    PhysicsScene::Of(GetScene()).Remove(*this);
}

}  // namespace kolibri
