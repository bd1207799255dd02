/*
 * Keeps a slider's value inside its range and converts between that value, a 0..1 fraction and a
 * point on the element. SetFraction goes through SetValue, so clamping, rounding and listener
 * calls happen in one place. KnobCenter and FractionAt share the knob radius and travel, so their
 * formulas must change together.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace kolibri {

float Slider::Clamped(float v) const {
    // The bounds may come in either order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    if (next == value) return;
    value = next;
    for (const auto& listener : onValueChanged) listener.Invoke(value);
}

float Slider::Fraction() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFraction(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

float Slider::KnobRadius(const UiRect& rect) {
    const glm::vec2 size = rect.Size();
    return std::min(size.x, size.y) * 0.5f;
}

glm::vec2 Slider::KnobCenter(const UiRect& rect) const {
    const float knob = KnobRadius(rect);
    const glm::vec2 size = rect.Size();
    const float f = Fraction();
    if (vertical) return {rect.Center().x, rect.max.y - knob - f * (size.y - 2.0f * knob)};
    return {rect.min.x + knob + f * (size.x - 2.0f * knob), rect.Center().y};
}

float Slider::FractionAt(const UiRect& rect, glm::vec2 point) const {
    const float knob = showKnob ? KnobRadius(rect) : 0.0f;
    const glm::vec2 size = rect.Size();
    // With the knob shown, a horizontal 200 by 20 rect has a knob radius of 10 and a travel of
    // 180, so a point 100 from the left gives 90 / 180 = 0.5.
    const float travel = (vertical ? size.y : size.x) - 2.0f * knob;
    if (travel <= 0.0f) return Fraction();
    const float along = vertical ? rect.max.y - knob - point.y : point.x - rect.min.x - knob;
    return std::clamp(along / travel, 0.0f, 1.0f);
}

}  // namespace kolibri
