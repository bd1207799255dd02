// Varies the pitch of the audio source beside it before each racket sound.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Ref.h"

namespace kolibri {

class AudioSource;

class RandomPitch : public Component {
public:
    float min = 0.9f;
    float max = 1.1f;

    template <class F>
    void Fields(F& f) {
        f("min", min);
        f("max", max);
    }

    void Start() override;
    void Set();

private:
    AudioSource* source = nullptr;
};

}  // namespace kolibri
