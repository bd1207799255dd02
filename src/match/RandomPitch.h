// Varies the pitch of the audio source beside it before each racket sound.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class AudioSource;

class RandomPitch : public Component {
  public:
    float min = 0.9f;
    float max = 1.1f;
    Ref<AudioSource> source;  // taken from the same object when the component starts

    template <class F>
    void Fields(F& f) {
        f("min", min);
        f("max", max);
        f("source", source);
    }

    void Start() override;
    // Sets the source's pitch uniformly within min to max, both included.
    void Set();
};

}  // namespace kolibri
