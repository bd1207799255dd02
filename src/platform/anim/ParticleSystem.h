// CPU particles for effects (confetti, fire trail, sparks, dust): a fixed pool, seeded so a run repeats
// exactly, simulated in world space and handed to the renderer as billboards.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/anim/Billboard.h"
#include "platform/anim/ParticleSettings.h"
#include "platform/core/Random.h"

namespace kolibri::anim {

class ParticleSystem {
  public:
    ParticleSystem(ParticleSettings settings, std::uint64_t seed);

    // Starts emitting from the top of the cycle (bursts fire again); particles already alive carry on.
    void Play();
    // Stops emitting; live particles fade out as usual unless clear removes them at once.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }
    std::size_t Capacity() const { return settings_.capacity; }
    const ParticleSettings& Settings() const { return settings_; }

    // Aims later emission elsewhere than the preset's direction (sparks off a racket, dust behind a runner).
    void SetDirection(const glm::vec3& direction);

    // Ages and moves particles, then emits. New particles start along the emitter's path since the last
    // update, so a fast emitter leaves a continuous trail instead of clumps.
    void Update(float dt, const glm::vec3& emitterWorldPosition);

    // Adds one billboard per live particle; allocates only if out has to grow.
    void AppendBillboards(std::vector<render::Billboard>& out) const;

  private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;  // radians
        float spin;      // radians per second
        glm::vec4 color;
        float flutterPhase;
        float flutterSpeed;  // radians per second
        float flipPhase;
        float flipSpeed;  // radians per second
    };

    void Simulate(float dt);
    void Integrate(Particle& p, float dt, float dragFactor) const;
    void Emit(float dt, const glm::vec3& from, const glm::vec3& to);
    void Spawn(float atTime, float dt, const glm::vec3& from, const glm::vec3& to);

    ParticleSettings settings_;
    EffectRandom random_;
    std::vector<Particle> particles_;  // reserved to capacity once; never grows past it
    glm::vec3 direction_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    std::size_t nextBurst_ = 0;
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
    glm::vec3 lastEmitter_{0.0f};
    bool hasLastEmitter_ = false;
};

}  // namespace kolibri::anim
