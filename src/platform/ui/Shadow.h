// A coloured drop shadow under the text of the label beside it (a title in its tournament's colour).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace kolibri {

class Shadow : public Component {
  public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{3.0f, 5.0f};  // reference pixels, right and down

    template <class F>
    void Fields(F& f) {
        f("effectColor", effectColor);
        f("effectDistance", effectDistance);
    }

    void SetEffectColor(glm::vec4 c) { effectColor = c; }
};

}  // namespace kolibri
