// A UI image: colour, shape or icon, and a fill amount kept within 0 to 1. Fill changes are traced.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class Image : public Component {
  public:
    glm::vec4 color{1.0f};
    glm::vec4 gradient{0.0f};  // with alpha above 0, the shape shades from `color` at the top to this
                               // colour at the bottom (the opacity stays `color`'s)
    // "" plain, "round" rounded box, "circle", "icon:<name>" an icon alone, or a texture name
    std::string sprite;
    std::string fillMethod = "none";  // "none", "horizontal" (from the left), "vertical" (from the bottom),
                                      // "radial" (clockwise from the top)
    float fillAmount = 1.0f;
    float cornerRadius = 20.0f;  // reference pixels, for "round"
    std::string icon;            // drawn over the shape: pause, play, sound, vibration, home, character
    glm::vec4 iconColor{1.0f};
    bool shadow = false;        // soft drop shadow (buttons always have one)
    glm::vec4 backdrop{0.0f};   // laid over the whole canvas under the image, to dim what is behind
    bool raycastTarget = true;  // catches the pointer, so elements below it do not

    template <class F>
    void Fields(F& f) {
        f("color", color);
        f("gradient", gradient);
        f("sprite", sprite);
        f("fillMethod", fillMethod);
        f("fillAmount", fillAmount);
        f("cornerRadius", cornerRadius);
        f("icon", icon);
        f("iconColor", iconColor);
        f("shadow", shadow);
        f("backdrop", backdrop);
        f("raycastTarget", raycastTarget);
    }

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    void SetColor(glm::vec4 c) { color = c; }
};

}  // namespace kolibri
