// The stands: spectators who cheer or despair after each point.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class VisitorSpawner : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    void Cheer();
    void Disbelief();
};

}  // namespace kolibri
