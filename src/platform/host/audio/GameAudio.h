// The game's sounds on the audio device: every clip of the clip file synthesized once at start,
// played by name. Without an audio device the game runs silent.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/AudioOutput.h"
#include "platform/host/audio/AudioDevice.h"

namespace kolibri {

class GameAudio : public AudioOutput {
  public:
    // Throws std::runtime_error for a bad clip file; a missing device only makes it silent.
    explicit GameAudio(const std::filesystem::path& clipFile, audio::AudioConfig config = {});

    std::uint64_t Play(const std::string& clip, float pitch, float volume, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetListenerVolume(float volume) override { device.SetListenerVolume(volume); }
    bool Silent() const { return device.IsSilent(); }

  private:
    audio::AudioDevice device;
    std::map<std::string, audio::SoundHandle> sounds;
    std::map<std::uint64_t, audio::Voice> voices;  // looping ones only: the rest end by themselves
    std::uint64_t nextVoice = 1;
};

}  // namespace kolibri
