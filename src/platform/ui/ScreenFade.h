// Marks a full-screen fade (a scene's transition, the dim under a full-screen ad): while it shows, canvases
// drawn after its own show nothing but fades, so no button or notice floats above a black screen.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class ScreenFade : public Component {
  public:
    template <class F>
    void Fields(F&) {}
};

}  // namespace kolibri
