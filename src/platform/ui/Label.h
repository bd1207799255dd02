// A text label of the UI canvas. Text changes are traced.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace kolibri {

class Label : public Component {
public:
    std::string text;
    float fontSize = 32.0f;
    glm::vec4 color{1.0f};
    std::string align = "center";  // "left", "center", "right"
    bool outline = true;

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("fontSize", fontSize);
        f("color", color);
        f("align", align);
        f("outline", outline);
    }

    void SetText(const std::string& value);
};

}  // namespace kolibri
