// One entry of the result scene's list of tournament names: the name and the colour it is written in.
#pragma once

#include <glm/vec4.hpp>
#include <string>

namespace kolibri {

struct TournamentTitle {
    std::string name;
    glm::vec4 textColor{1.0f};

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("textColor", textColor);
    }
};

}  // namespace kolibri
