// A particle effect on an object (dust, confetti, fire, sparks): playing or stopped.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class Particles : public Component {
public:
    std::string preset;  // particle preset resource
    bool playOnAwake = true;

    template <class F>
    void Fields(F& f) {
        f("preset", preset);
        f("playOnAwake", playOnAwake);
    }

    void Awake() override { playing = playOnAwake; }
    void Play() { playing = true; }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }

private:
    bool playing = false;
};

}  // namespace kolibri
