// Keeps its scene object (with its whole tree) alive across scene loads.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class DontDestroyOnLoad : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    // In Awake rather than Start: a template marked this way survives a load in the frame it was made.
    void Awake() override;
};

}  // namespace kolibri
