// Keeps a sign or sprite turned toward the main camera.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class FaceCamera : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    // After the camera rig has moved this frame.
    void LateUpdate() override;
};

}  // namespace kolibri
