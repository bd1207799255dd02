// An axis-aligned rectangle in pixels, origin top left, y growing down.
#pragma once

#include <glm/vec2.hpp>

namespace kolibri {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // A point given as fractions of the rectangle (0,0 top left; 1,1 bottom right).
    glm::vec2 At(glm::vec2 fraction) const { return min + Size() * fraction; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace kolibri
