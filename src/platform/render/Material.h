// How a surface looks: a colour (alpha below 1 draws it blended), an optional texture multiplied in,
// whether the scene light affects it, and how finely it is lit.
#pragma once

#include <glm/vec4.hpp>

#include "platform/render/Handle.h"

namespace kolibri::render {

struct Material {
    glm::vec4 color{1.0f};
    TextureHandle texture{};
    bool unlit = false;
    // Lit per vertex instead of per pixel: for surfaces a few pixels across, where the two look alike and
    // the pixels' share of the cost is largest.
    bool vertexLit = false;

    bool Blended() const { return color.a < 1.0f; }
    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace kolibri::render
