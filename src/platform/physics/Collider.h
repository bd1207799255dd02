// A collision shape on an object. With a Rigidbody beside it the object is simulated; without, it is static
// and follows its transform. Triggers report entries and push nothing.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace kolibri {

class Rigidbody;

class Collider : public Component {
  public:
    std::string shape = "box";  // "box", "sphere" or "capsule"
    glm::vec3 size{1.0f};       // box: full extents
    float radius = 0.5f;        // sphere and capsule
    float height = 1.0f;        // capsule: total height
    glm::vec3 center{0.0f};     // offset from the object's origin, in its local frame
    bool isTrigger = false;
    float restitution = 0.0f;
    float friction = 0.5f;

    template <class F>
    void Fields(F& f) {
        f("shape", shape);
        f("size", size);
        f("radius", radius);
        f("height", height);
        f("center", center);
        f("isTrigger", isTrigger);
        f("restitution", restitution);
        f("friction", friction);
    }

    void OnEnable() override;
    void OnDisable() override;

    physics::BodyId Body() const { return body; }
    physics::Shape MakeShape() const;

  private:
    friend class PhysicsScene;
    physics::BodyId body;
    Rigidbody* rigidbody = nullptr;  // the one beside it when it joined the world; it goes with the object
    unsigned long syncedVersion = ~0UL;
};

}  // namespace kolibri
