// A particle effect on an object (dust, confetti, fire, sparks), simulated from its preset each frame
// and drawn as billboards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Component.h"

namespace kolibri {

class Particles : public Component {
  public:
    std::string preset;  // the "name" of a preset in assets/particles
    bool playOnAwake = true;

    template <class F>
    void Fields(F& f) {
        f("preset", preset);
        f("playOnAwake", playOnAwake);
    }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    // Particles are only ever seen: while nothing draws the frames (a headless run) they are not simulated.
    bool LateUpdateOnlyWhenDrawn() const override { return true; }

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    void AppendBillboards(std::vector<render::Billboard>& out) const;

  private:
    std::unique_ptr<anim::ParticleSystem> system;
    bool playing = false;
};

}  // namespace kolibri
