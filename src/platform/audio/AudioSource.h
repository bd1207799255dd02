// A sound source: a clip by name, loop, pitch and volume. Playing is traced and sent to the audio output.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class Object;

// A one-shot sound heard from an object that carries no source of its own (a button's click), traced like
// a source's play.
void PlayOneShot(const Object& from, const std::string& clip, float volume = 1.0f);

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
    void OnDestroy() override;
    void Play();
    // Stops the loop this source plays; one-shot sounds end by themselves.
    void Stop();

  private:
    std::uint64_t voice = 0;
};

}  // namespace kolibri
