// A small seeded generator for effects (SplitMix64): the same seed gives the same particles on every
// platform, which standard distributions don't promise.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <numbers>

namespace kolibri::anim {

class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float Range(const glm::vec2& range) { return Range(range.x, range.y); }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

    // A unit vector within halfAngle (radians) of axis, spread evenly over the cone's cap.
    glm::vec3 InCone(const glm::vec3& axis, float halfAngle) {
        const float z = Range(std::cos(halfAngle), 1.0f);
        const float phi = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
        return glm::quat(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(axis)) * local;
    }

    // A point evenly inside a ball of the given radius.
    glm::vec3 InBall(float radius) {
        if (radius <= 0.0f) return glm::vec3(0.0f);
        return InCone(glm::vec3(0.0f, 0.0f, 1.0f), std::numbers::pi_v<float>) * radius * std::cbrt(Unit());
    }

  private:
    std::uint64_t state_;
};

}  // namespace kolibri::anim
