/*
 * Computes easing curves from progress clamped to 0..1 and translates between curve names and enum
 * values. One table serves both the lookup and the printed list, so the two cannot disagree.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace kolibri {

namespace {
// The usual back overshoot (about 10 %) and the punch's swing count.
constexpr float BACK_OVERSHOOT = 1.70158f;
// With three half swings the sine crosses zero at t = 1/3 and t = 2/3: out, back past the start,
// and out once more.
constexpr float PUNCH_HALF_SWINGS = 3.0f;

// A new curve needs an entry here, a larger array size and a case in Evaluate.
constexpr std::array<std::pair<std::string_view, Ease>, 8> NAMES{{
    {"linear", Ease::Linear},
    {"inQuad", Ease::InQuad},
    {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad},
    {"inBack", Ease::InBack},
    {"outBack", Ease::OutBack},
    {"inOutSine", Ease::InOutSine},
    {"punch", Ease::Punch},
}};
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // Two mirrored parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InBack:
            // Negative until t is about 0.63, so the value backs away before it advances; t = 0.5
            // gives about -0.088.
            return t * t * ((BACK_OVERSHOOT + 1.0f) * t - BACK_OVERSHOOT);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // InBack mirrored, so it passes 1 before settling; t = 0.5 gives about 1.088.
            return 1.0f + u * u * ((BACK_OVERSHOOT + 1.0f) * u + BACK_OVERSHOOT);
        }
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(pi * t));
        case Ease::Punch:
            // The factor 1 - t shrinks each swing and brings the last one to rest at 0.
            return std::sin(PUNCH_HALF_SWINGS * pi * t) * (1.0f - t);
    }
    return t;
}

std::optional<Ease> EaseByName(std::string_view name) {
    for (const auto& [n, e] : NAMES)
        if (n == name) return e;
    return std::nullopt;
}

std::string EaseNames() {
    std::string out;
    for (const auto& [n, e] : NAMES) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace kolibri
