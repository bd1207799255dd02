// The scene's light and air: one directional light, ambient, fog and the background colour.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/data/Material.h"

namespace kolibri {

class Environment : public Component {
  public:
    glm::vec3 lightDirection{-0.35f, -1.0f, -0.45f};  // the way the light travels
    glm::vec3 lightColor{0.8f, 0.77f, 0.7f};
    glm::vec3 ambient{0.46f, 0.52f, 0.62f};
    glm::vec4 fogColor{0.78f, 0.88f, 0.98f, 1.0f};
    float fogStart = 25.0f;
    float fogEnd = 110.0f;
    glm::vec4 background{0.55f, 0.78f, 0.97f, 1.0f};
    MaterialRef backgroundMaterial;  // when set, the background follows this material's colour

    template <class F>
    void Fields(F& f) {
        f("lightDirection", lightDirection);
        f("lightColor", lightColor);
        f("ambient", ambient);
        f("fogColor", fogColor);
        f("fogStart", fogStart);
        f("fogEnd", fogEnd);
        f("background", background);
        f("backgroundMaterial", backgroundMaterial);
    }
};

}  // namespace kolibri
