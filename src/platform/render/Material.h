// How a surface looks: a colour (alpha below 1 draws it blended), an optional texture multiplied in,
// and whether the scene light affects it.
#pragma once

#include <glm/vec4.hpp>

#include "platform/render/Handle.h"

namespace kolibri::render {

struct Material {
    glm::vec4 color{1.0f};
    TextureHandle texture{};
    bool unlit = false;

    bool Blended() const { return color.a < 1.0f; }
};

}  // namespace kolibri::render
