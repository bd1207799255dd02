// What a UI animation changes on its element: opacity, uniform scale and rotation about the pivot, and an
// offset from the laid-out place in reference pixels.
#pragma once

#include <glm/vec2.hpp>

namespace kolibri {

struct UiPose {
    float alpha = 1.0f;
    float scale = 1.0f;
    float rotation = 0.0f;  // degrees, clockwise on screen
    glm::vec2 offset{0.0f};
    bool operator==(const UiPose&) const = default;
};

}  // namespace kolibri
