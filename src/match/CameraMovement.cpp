#include "match/CameraMovement.h"

#include "platform/core/TraceCall.h"

namespace kolibri {

void CameraMovement::Zoom(bool zoomIn) {
    TraceCall(*this, zoomIn ? "Zoom(true)" : "Zoom(false)");
    height = zoomIn ? height * zoomHeightMultiplier : height / zoomHeightMultiplier;
}

Routine CameraMovement::Shake(float duration, float /*amount*/) {
    TraceCall(*this, "Shake");
    co_await Wait(duration);
}

Routine CameraMovement::Switch(Object* newTarget, float duration, float smooth) {
    TraceCall(*this, "Switch");
    const Ref<Object> previous = camTarget;
    const float previousSmooth = smoothness;
    camTarget = newTarget;
    smoothness = smooth;
    co_await Wait(duration);
    camTarget = previous;
    co_await Wait(1.0);
    smoothness = previousSmooth;
}

}  // namespace kolibri
