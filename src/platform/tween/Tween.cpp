/*
 * Converts a tween's elapsed time into linear progress, holding 0 until the delay is over.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

namespace kolibri {

float Tween::Progress() const {
    // Tested first, so a zero duration yields 1 after the delay and is never a divisor.
    if (Finished()) return 1.0f;
    if (duration <= 0.0f || !Started()) return 0.0f;
    return static_cast<float>(std::clamp((elapsed - delay) / duration, 0.0, 1.0));
}

}  // namespace kolibri
