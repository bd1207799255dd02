// The result of a finished match, left on an object that survives the change to the result scene.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class MatchInfo : public Component {
  public:
    bool won = false;
    std::string scoreText;  // player points, " - ", opponent points

    template <class F>
    void Fields(F& f) {
        f("won", won);
        f("scoreText", scoreText);
    }
};

}  // namespace kolibri
