// A tween's clock: a delay, a duration and an easing. Callers interpolate their own values with the eased
// progress, so one type serves floats, vectors and colours alike.
#pragma once

#include "platform/tween/Easing.h"

namespace kolibri {

struct Tween {
    float delay = 0.0f;
    float duration = 0.0f;
    Ease ease = Ease::Linear;
    double elapsed = 0.0;

    // Frame times add up with rounding error: 12 steps of 1/60 s must count as a 0.2 s delay.
    static constexpr double EPSILON = 1e-6;

    void Advance(double dt) { elapsed += dt; }
    // The delay is over: the tween has begun to move (a zero duration jumps straight to its end).
    bool Started() const { return elapsed + EPSILON >= delay; }
    bool Finished() const { return elapsed + EPSILON >= static_cast<double>(delay) + duration; }
    // Linear progress 0..1 through the duration.
    float Progress() const;
    float Eased() const { return Evaluate(ease, Progress()); }

    template <class T>
    T Between(const T& from, const T& to) const {
        return from + (to - from) * Eased();
    }
};

}  // namespace kolibri
