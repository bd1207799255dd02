// Places the two dancing figures of the result scene, made from the figure templates with their match
// behaviour switched off, and hands their animation controllers to the scene's DanceScene.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class DanceSetup : public Component {
  public:
    Ref<Object> playerPosition;
    Ref<Object> opponentPosition;
    std::string danceController = "dance";

    template <class F>
    void Fields(F& f) {
        f("playerPosition", playerPosition);
        f("opponentPosition", opponentPosition);
        f("danceController", danceController);
    }

    void Awake() override;
};

}  // namespace kolibri
