/*
 * Each frame adds that frame's share of a turn to the RectTransform beside it.
 */
#include "platform/ui/Spinner.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

namespace {
constexpr float TURN_DEGREES = 360.0f;
}  // namespace

void Spinner::Update() {
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) return;
    const float step = degreesPerSecond * static_cast<float>(GetEngine().GetTime().UnscaledDeltaTime());
    // fmod keeps the sign, so a negative speed stays above -360.
    rect->rotation = std::fmod(rect->rotation + step, TURN_DEGREES);
}

}  // namespace kolibri
