// The friend notice's animation controller, whose "SlideIn" and "SlideOut" move the notice on and off.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class Animator;

class SlideAnimation : public Component {
  public:
    Animator* anim = nullptr;

    template <class F>
    void Fields(F&) {}

    // Taken on waking, so that a notice first shown and played in the same frame already has it.
    void Awake() override;
};

}  // namespace kolibri
