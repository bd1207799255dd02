// A bot that plays the player's side through the real input path: it watches the reach ring and the power
// bar like a person would and produces pointer down, move and up events. It never calls the rules.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <random>

namespace kolibri {

class Engine;

struct AutoplaySkill {
    float missChance = 0.12f;    // rally touches the bot fails to make
    int maxReactionFrames = 4;   // frames between the ring showing and the touch
    float serveFillMin = 0.35f;  // power bar range the bot aims its serves at
    float serveFillMax = 1.0f;
    float aimFraction = 1.0f;  // how much of the aim range it uses
};

class Autoplay {
  public:
    explicit Autoplay(std::uint64_t seed, AutoplaySkill skill = {}) : rng(seed), skill(skill) {}

    // Queues this frame's pointer events; call before each engine step.
    void BeforeFrame(Engine& engine);

  private:
    enum class Phase { Idle, Pressed, Swiped };
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    std::mt19937_64 rng;
    AutoplaySkill skill;
    Phase phase = Phase::Idle;
    glm::vec2 start{0.0f};
    glm::vec2 swipe{0.0f};
    bool decided = false;
    bool missing = false;
    int delay = 0;
    float serveTarget = -1.0f;
    float lastFill = -1.0f;
};

}  // namespace kolibri
