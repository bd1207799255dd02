// One colour scheme of the arena: floor, stands background and court colours.
#pragma once

#include <glm/vec4.hpp>

namespace kolibri {

struct ColorScheme {
    glm::vec4 floor{1.0f};
    glm::vec4 background{1.0f};
    glm::vec4 court{1.0f};

    template <class F>
    void Fields(F& f) {
        f("floor", floor);
        f("background", background);
        f("court", court);
    }
};

}  // namespace kolibri
