#include "platform/ui/Image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void Image::SetFillAmount(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a full image counts as no change.
    if (clamped == fillAmount) return;
    fillAmount = clamped;
    if (GetEngine().GetTrace().Enabled())
        GetEngine().GetTrace().Write("fill", {{"obj", GetObject().Path()}, {"value", fillAmount}});
}

}  // namespace kolibri
