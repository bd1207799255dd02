// The stands as the match sees them: the manager makes the crowd cheer after a point the player won and
// despair after one lost. The spectators themselves belong to progression, which implements this.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class Crowd : public Component {
  public:
    // The manager finds whichever component implements the stands as a Crowd.
    using BaseComponent = Crowd;

    virtual void Cheer() = 0;
    virtual void Disbelief() = 0;
};

}  // namespace kolibri
