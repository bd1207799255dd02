// Everything a PhysicsWorld needs to create a body: its shape, how it moves, its surface and where it starts.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kolibri::physics {

enum class BodyKind { Static, Dynamic, Kinematic };

// Dimensions in world units. A capsule stands along its local Y axis; `height` is its full length, tip to
// tip, so a height below twice the radius gives a sphere.
struct Shape {
    enum class Type { Box, Sphere, Capsule } type = Type::Box;
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float height = 1.0f;          // Capsule
};

struct BodyDesc {
    Shape shape;
    BodyKind kind = BodyKind::Static;
    float mass = 1.0f;     // used by dynamic bodies, and by kinematic ones once they turn dynamic
    bool trigger = false;  // reports overlaps, never pushes or is pushed
    bool useGravity = true;
    bool continuous = false;  // sweeps fast motion so thin geometry cannot be skipped
    // Bullet multiplies the values of both bodies in a contact: a surface with restitution 0 kills every
    // bounce.
    float restitution = 0.0f;
    float friction = 0.5f;
    float linearDamping = 0.0f;  // fraction of velocity lost per second
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t user = 0;  // handed back in contacts, opaque to the physics layer
};

}  // namespace kolibri::physics
