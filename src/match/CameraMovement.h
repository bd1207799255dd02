// The match camera rig. Disabled at scene start; the player's first strike enables it for good.
// Zoom, Shake and Switch are the operations the match uses; each is traced.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Ref.h"

namespace kolibri {

class CameraMovement : public Component {
public:
    Ref<Object> camTarget;
    float height = 6.0f;
    float smoothness = 0.3f;
    float zoomHeightMultiplier = 0.8f;

    template <class F>
    void Fields(F& f) {
        f("camTarget", camTarget);
        f("height", height);
        f("smoothness", smoothness);
        f("zoomHeightMultiplier", zoomHeightMultiplier);
    }

    void Zoom(bool zoomIn);
    Routine Shake(float duration, float amount);
    Routine Switch(Object* newTarget, float duration, float smooth);
};

}  // namespace kolibri
