// The game's seeded generators, one family: one set of draws over a choice of bit sources, so the same seed
// gives the same numbers on every platform (the standard distributions promise no such thing). Each user
// keeps the source its recorded runs were made with: the rules (`Random`, the engine's) a 64-bit Mersenne
// twister, particles (`EffectRandom`) SplitMix64, the synthesizer's noise (`NoiseRandom`) xorshift.
// Integer ranges exclude the upper bound; Range(float) includes both bounds, Uniform excludes the upper.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <random>

namespace kolibri {

// Sebastiano Vigna's SplitMix64: a counter through a strong finaliser.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state(seed) {}
    std::uint64_t operator()() { return Mix(state += 0x9E3779B97F4A7C15ull); }

    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t state;
};

// Marsaglia's xorshift64 (13, 7, 17), started from the seed's first SplitMix64 output so that nearby seeds
// give unrelated streams and the state is never zero.
class XorShift64 {
  public:
    explicit XorShift64(std::uint64_t seed) : state(SplitMix64(seed)()) {
        if (state == 0) state = 0x2545F4914F6CDD1Dull;
    }
    std::uint64_t operator()() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

  private:
    std::uint64_t state;
};

template <class Bits>
class BasicRandom {
  public:
    explicit BasicRandom(std::uint64_t seed = 1) : bits(seed) {}

    void Seed(std::uint64_t seed) { bits = Bits(seed); }
    std::uint64_t Next() { return bits(); }

    // Uniform in [0, n); 0 for n = 0. Rejection sampling keeps it exactly uniform.
    std::uint64_t Below(std::uint64_t n) {
        if (n == 0) return 0;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t r = 0;
        do r = Next();
        while (r >= limit);
        return r % n;
    }
    // Uniform in [lo, hi); hi <= lo gives lo.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return static_cast<int>(lo + static_cast<std::int64_t>(Below(span)));
    }

    // Uniform in [lo, hi], both bounds reachable, from 53 bits.
    float Range(float lo, float hi) {
        const double unit = static_cast<double>(Next() >> 11) / static_cast<double>((1ULL << 53) - 1);
        return static_cast<float>(lo + (static_cast<double>(hi) - lo) * unit);
    }
    float Value() { return Range(0.0f, 1.0f); }

    // Uniform in [0, 1) from the top 24 bits, a float's whole precision.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }
    // Uniform in [lo, hi).
    float Uniform(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float Uniform(glm::vec2 range) { return Uniform(range.x, range.y); }

  private:
    Bits bits;
};

using Random = BasicRandom<std::mt19937_64>;
using EffectRandom = BasicRandom<SplitMix64>;
using NoiseRandom = BasicRandom<XorShift64>;

}  // namespace kolibri
