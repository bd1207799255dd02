// Marks a full-screen fade (a scene's transition, the dim under a full-screen ad): while it shows, nothing
// drawn after it shows but other fades, so no button or notice floats above a black screen.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class Scene;

class ScreenFade : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    // Whether any fade of the scene is on screen now (active and not wholly transparent).
    static bool Showing(const Scene& scene);
};

}  // namespace kolibri
