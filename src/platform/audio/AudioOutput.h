// Where sound sources play: the SDL_mixer device in a window, nothing in headless runs and tests.
#pragma once

#include <string>

namespace kolibri {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Play(const std::string& clip, float pitch, float volume, bool loop) = 0;
    virtual void SetListenerVolume(float volume) = 0;
};

}  // namespace kolibri
