// One mesh to draw this frame, where, and in what material.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/render/Handle.h"
#include "platform/render/Material.h"

namespace kolibri::render {

struct DrawItem {
    MeshHandle mesh{};
    glm::mat4 model{1.0f};
    Material material{};
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

}  // namespace kolibri::render
