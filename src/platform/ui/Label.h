// A text label of the UI canvas. Text changes are traced.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class Label : public Component {
  public:
    std::string text;
    float fontSize = 32.0f;  // reference pixels
    glm::vec4 color{1.0f};
    std::string align = "center";   // "left", "center", "right"
    std::string valign = "middle";  // "top", "middle", "bottom"
    bool outline = true;
    glm::vec4 outlineColor{0.08f, 0.1f, 0.25f, 1.0f};
    bool fit = true;  // shrinks the text to the element's width when it would not fit
    // Labels of one role ("section caption") share a size: the largest at which each of them fits.
    std::string sizeGroup;

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("fontSize", fontSize);
        f("color", color);
        f("align", align);
        f("valign", valign);
        f("outline", outline);
        f("outlineColor", outlineColor);
        f("fit", fit);
        f("sizeGroup", sizeGroup);
    }

    void SetText(const std::string& value);
};

}  // namespace kolibri
