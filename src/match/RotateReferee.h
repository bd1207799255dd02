// Turns the umpire figure about its vertical axis to watch the ball in play.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Component.h"

namespace kolibri {

class Ball;

class RotateReferee : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    void Update() override { LookAtBall(); }
    // Faces the last active ball found in the scene; with none in play the figure keeps its facing.
    void LookAtBall();

  private:
    // The scene's balls in scene order, gathered again only when the tree has changed since: walking every
    // object of a full stadium each frame cost more than the rest of the match's frame.
    std::vector<const Ball*> balls;
    std::uint64_t ballsRevision = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace kolibri
