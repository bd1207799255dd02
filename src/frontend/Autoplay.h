// A bot that plays the whole game loop through the real input path, the way a person would: in matches and
// bonus rounds it watches the reach ring and the power bar and swipes; on the result scene it taps to go
// on and presses the bonus button. It produces pointer events only and never calls the rules.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <random>
#include <string>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace kolibri {

class DanceScene;
class Engine;
class Object;
class Player;
class Scene;

struct AutoplaySkill {
    float missChance = 0.12f;    // rally touches the bot fails to make
    int maxReactionFrames = 4;   // frames between the ring showing and the touch
    float serveFillMin = 0.35f;  // power bar range the bot aims its serves at
    float serveFillMax = 1.0f;
    float aimFraction = 1.0f;  // how much of the aim range it uses
    float thinkMin = 0.4f;     // seconds it looks at a result screen before it taps or presses a button
    float thinkMax = 2.5f;
};

class Autoplay {
  public:
    explicit Autoplay(std::uint64_t seed, AutoplaySkill skill = {}) : rng(seed), skill(skill) {}

    // Queues this frame's pointer events; call before each engine step.
    void BeforeFrame(Engine& engine);

  private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // A gesture plays out one pointer event per frame.
    void Gesture(std::initializer_list<PointerEvent> events) { gesture.insert(gesture.end(), events); }
    void NewScene();
    // Finds the scene's player and result screen again, only when its tree has changed since the last look.
    void LookUp(const Scene& live);
    void PlayRally(Engine& engine, const Player& player);
    void PlayResult(Engine& engine, const DanceScene& result);
    // Counts down this screen's thinking time; true once it is over.
    bool Thought(Engine& engine);
    void Click(Engine& engine, Object& button);

    std::mt19937_64 rng;
    AutoplaySkill skill;
    std::deque<PointerEvent> gesture;
    std::string scene;
    std::uint64_t lookedAt = UINT64_MAX;  // the scene revision the references below were found at
    Ref<Player> player;
    Ref<DanceScene> result;
    // Rally
    bool decided = false;
    bool missing = false;
    int delay = 0;
    float serveTarget = -1.0f;
    float lastFill = -1.0f;
    // Result screen
    double thinking = -1.0;
    bool tapped = false;
    bool pressed = false;
};

}  // namespace kolibri
