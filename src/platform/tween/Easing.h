// Easing curves for tweens: map linear progress 0..1 to eased progress. Most end at 1; "punch" swings out
// and settles back at 0, for a bump that returns to where it started.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolibri {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack, InOutSine, Punch };

float Evaluate(Ease ease, float t);
std::optional<Ease> EaseByName(std::string_view name);
// The names EaseByName knows, for error messages.
std::string EaseNames();

}  // namespace kolibri
