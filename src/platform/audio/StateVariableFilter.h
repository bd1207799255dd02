// A two-pole state-variable filter (trapezoidal form): stays stable while its cutoff sweeps, which noise
// swells need.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolibri::audio {

enum class FilterKind { None, Lowpass, Bandpass, Highpass };

class StateVariableFilter {
  public:
    StateVariableFilter(FilterKind kind, float sampleRate) : kind_(kind), sampleRate_(sampleRate) {}

    // Recomputes only the coefficients and leaves ic1_ and ic2_ alone, so the cutoff can move
    // between samples without resetting the signal.
    void SetCutoff(float hz, float q) {
        // The tangent below grows without bound towards half the sample rate; at 44100 Hz this
        // caps the cutoff at 19845 Hz.
        const float nyquistSafe = 0.45f * sampleRate_;
        const float fc = std::clamp(hz, 10.0f, nyquistSafe);
        g_ = std::tan(std::numbers::pi_v<float> * fc / sampleRate_);
        // Damping is the inverse of q; the floor of 0.05 limits it to 20 and prevents division by
        // zero.
        k_ = 1.0f / std::max(q, 0.05f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }

    float Process(float in) {
        if (kind_ == FilterKind::None) return in;
        const float v3 = in - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // Both integrator states advance once per sample, so each channel needs its own filter.
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        switch (kind_) {
            case FilterKind::Lowpass:
                return v2;
            case FilterKind::Bandpass:
                return k_ * v1;  // unity gain at the centre
            case FilterKind::Highpass:
                return in - k_ * v1 - v2;
            case FilterKind::None:
                break;
        }
        return in;
    }

  private:
    FilterKind kind_;
    float sampleRate_;
    // Until SetCutoff runs, these values make lowpass and bandpass output zero and highpass return
    // its input.
    float g_ = 0.0f, k_ = 1.0f, a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace kolibri::audio
