// Where the engine plays sound sources: the SDL_mixer device in a window, nothing in headless runs and tests.
#pragma once

#include <cstdint>
#include <string>

namespace kolibri {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Returns a voice id for Stop; 0 when nothing plays.
    virtual std::uint64_t Play(const std::string& clip, float pitch, float volume, bool loop) = 0;
    // A finished or unknown voice is ignored.
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void SetListenerVolume(float volume) = 0;
};

}  // namespace kolibri
