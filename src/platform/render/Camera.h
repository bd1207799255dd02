// The view of the scene: a perspective camera on its object (looking along the object's +z).
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class Camera : public Component {
public:
    float fieldOfView = 50.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.0f;

    template <class F>
    void Fields(F& f) {
        f("fieldOfView", fieldOfView);
        f("nearClip", nearClip);
        f("farClip", farClip);
    }
};

}  // namespace kolibri
