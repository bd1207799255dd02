// Seeded white noise for the synthesizer: a tiny xorshift generator so a clip renders the same on every
// platform.
#pragma once

#include <cstdint>

namespace kolibri::audio {

class NoiseSource {
  public:
    explicit NoiseSource(std::uint64_t seed) : state_(Mix(seed)) {}

    // Uniform in [0, 1).
    float Unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float White() { return Uniform(-1.0f, 1.0f); }

  private:
    // SplitMix64 finaliser: nearby seeds give unrelated streams and the state is never zero.
    static std::uint64_t Mix(std::uint64_t x) {
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return x != 0 ? x : 0x2545F4914F6CDD1Dull;
    }
    std::uint64_t state_;
};

}  // namespace kolibri::audio
