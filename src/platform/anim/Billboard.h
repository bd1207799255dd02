// A camera-facing coloured square: what particle systems hand to the renderer each frame.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kolibri::render {

struct Billboard {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // edge length in world units
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // radians about the view axis
    friend bool operator==(const Billboard&, const Billboard&) = default;
};

}  // namespace kolibri::render
