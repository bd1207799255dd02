// Everything about a frame that is not a mesh: camera, light, fog, background, blob shadows and
// particle billboards. The caller owns the spans for the duration of Render.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "platform/anim/Billboard.h"

namespace kolibri::render {

// A soft dark disc lying on the ground under a figure or the ball; `position` is on the ground.
struct BlobShadow {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    float strength = 0.5f;  // opacity at the centre, 0..1
    friend bool operator==(const BlobShadow&, const BlobShadow&) = default;
};

struct FrameDesc {
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 lightDir{0.0f, -1.0f, 0.0f};  // the way the light travels, towards the scene
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.3f};
    glm::vec4 fogColor{0.8f, 0.9f, 1.0f, 0.0f};  // alpha is how far fog may cover a surface, 0 disables it
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
    glm::vec4 background{0.55f, 0.78f, 0.95f, 1.0f};
    std::span<const BlobShadow> shadows{};
    std::span<const Billboard> billboards{};
};

}  // namespace kolibri::render
