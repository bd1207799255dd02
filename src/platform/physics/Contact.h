// One pair of bodies that began touching (solid) or overlapping (trigger) during a physics step.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/physics/BodyId.h"

namespace kolibri::physics {

struct Contact {
    BodyId a, b;  // a < b
    std::uint64_t userA = 0, userB = 0;
    bool trigger = false;   // at least one of the two is a trigger
    glm::vec3 point{0.0f};  // world position of the deepest contact point
};

}  // namespace kolibri::physics
