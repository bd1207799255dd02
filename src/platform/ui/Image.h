// A UI image: colour, optional sprite, and a fill amount kept within 0 to 1. Fill changes are traced.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace kolibri {

class Image : public Component {
public:
    glm::vec4 color{1.0f};
    std::string sprite;                // "" plain, "round" rounded box, "circle", or a texture name
    std::string fillMethod = "none";  // "none", "horizontal", "vertical", "radial"
    float fillAmount = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("color", color);
        f("sprite", sprite);
        f("fillMethod", fillMethod);
        f("fillAmount", fillAmount);
    }

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    void SetColor(glm::vec4 c) { color = c; }
};

}  // namespace kolibri
