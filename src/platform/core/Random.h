// The one seeded generator of the game. Integer ranges exclude the upper bound, float ranges include both.
#pragma once

#include <cstdint>
#include <random>

namespace kolibri {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine(seed) {}

    void Seed(std::uint64_t seed) { engine.seed(seed); }

    // Uniform in [lo, hi); hi <= lo gives lo.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        // Rejection sampling keeps it uniform and identical on every standard library.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t r = 0;
        do r = engine();
        while (r >= limit);
        return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
    }

    // Uniform in [lo, hi], both bounds reachable.
    float Range(float lo, float hi) {
        const double unit = static_cast<double>(engine() >> 11) / static_cast<double>((1ULL << 53) - 1);
        return static_cast<float>(lo + (static_cast<double>(hi) - lo) * unit);
    }

    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937_64 engine;
};

}  // namespace kolibri
