// The game's sounds on the audio device, played by name. The device opens after the first frame is up, and a
// clip is synthesized the first time it plays, so neither is on the way to the first frame. Without an audio
// device the game runs silent.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/audio/ClipSynth.h"
#include "platform/core/AudioOutput.h"
#include "platform/host/audio/AudioDevice.h"

namespace kolibri {

class GameAudio : public AudioOutput {
  public:
    explicit GameAudio(std::filesystem::path clipFile, audio::AudioConfig config = {});

    // Opens the device and starts the loops asked for before it was open (music that starts with the first
    // scene); a one-shot asked for before is not heard. Throws std::runtime_error for a bad clip file; a
    // missing device only makes it silent. Later calls do nothing.
    void Open();

    std::uint64_t Play(const std::string& clip, float pitch, float volume, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetListenerVolume(float volume) override;
    bool Silent() const { return !device || device->IsSilent(); }

  private:
    struct PendingLoop {
        std::string clip;
        float pitch;
        float volume;
    };
    // The clip's sound, synthesized on its first use; null for a clip the file does not have.
    const audio::SoundHandle* SoundFor(const std::string& clip);
    audio::Voice Start(const std::string& clip, float pitch, float volume, bool loop);

    std::filesystem::path clipFile;
    audio::AudioConfig config;
    std::optional<audio::AudioDevice> device;
    std::optional<audio::ClipSynth> synth;
    std::map<std::string, audio::SoundHandle> sounds;
    std::map<std::uint64_t, audio::Voice> voices;  // looping ones only: the rest end by themselves
    std::map<std::uint64_t, PendingLoop> pending;  // loops asked for before the device was open
    float listenerVolume = 1.0f;
    std::uint64_t nextVoice = 1;
};

}  // namespace kolibri
