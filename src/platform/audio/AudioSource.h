// A sound source: a clip by name, loop, pitch and volume. Playing is traced and sent to the audio output.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float pitch = 1.0f;
    float volume = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("clip", clip);
        f("loop", loop);
        f("playOnAwake", playOnAwake);
        f("pitch", pitch);
        f("volume", volume);
    }

    void Start() override;
    void Play();
};

}  // namespace kolibri
