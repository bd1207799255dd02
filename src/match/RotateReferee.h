// Turns the umpire figure about its vertical axis to watch the ball in play.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class RotateReferee : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    void Update() override { LookAtBall(); }
    // Faces the last active ball found in the scene; with none in play the figure keeps its facing.
    void LookAtBall();
};

}  // namespace kolibri
