// The sound output: SDL_mixer opened once, sounds loaded from PCM, voices with pitch, loop and volume.
// Without a usable device it says so once and runs silent; every call then does nothing and nothing fails.
//
// Pitch: SDL_mixer has no pitch control. A registered effect can't change how fast a channel consumes its
// chunk (it only rewrites a buffer of fixed length), so it can't raise pitch without running out of samples.
// Instead each sound keeps resampled copies of itself at pitches quantized to a small step (10 cents by
// default, too fine to notice on short effects), made on first use. Game pitches cluster near 1, so a sound
// has only a few copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Pcm.h"

namespace kolibri::audio {

struct AudioConfig {
    std::string driver;      // SDL audio driver ("dummy", "alsa", ...); empty lets SDL choose
    int sampleRate = 48000;  // a request; the device may pick another rate and sounds are converted to it
    int channels = 2;
    int bufferFrames = 1024;
    int voices = 16;  // sounds that can play at once
    float pitchStepCents = 10.0f;
    std::size_t maxPitchVariants = 24;  // per sound; beyond it the nearest cached pitch is used
    float minPitch = 0.25f;
    float maxPitch = 4.0f;
    std::function<void(std::string_view)> log;  // receives the one silent-mode message; stderr when unset
};

namespace detail {
class OpenMixer;
class Sound;
}  // namespace detail

// A loaded sound; move-only. Its mixer chunks are freed (and any voice still playing them stopped) when it
// dies.
class SoundHandle {
  public:
    SoundHandle();
    ~SoundHandle();
    SoundHandle(SoundHandle&&) noexcept;
    SoundHandle& operator=(SoundHandle&&) noexcept;

    bool IsLoaded() const;
    float Duration() const;             // seconds at pitch 1; 0 when empty
    std::size_t PitchVariants() const;  // resampled copies made so far

  private:
    friend class AudioDevice;
    explicit SoundHandle(std::unique_ptr<detail::Sound> sound);
    std::unique_ptr<detail::Sound> sound_;
};

// A playing sound. Stale voices (finished, or their channel reused since) are ignored by Stop and IsPlaying.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    bool IsValid() const { return channel >= 0; }
};

// One per process: SDL_mixer's device is global, so a second instance would share (and disturb) the first's
// voices.
class AudioDevice {
  public:
    explicit AudioDevice(AudioConfig config = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsSilent() const { return mixer_ == nullptr; }
    const std::string& SilentReason() const { return silentReason_; }
    int SampleRate() const;  // of the open device; 0 when silent
    int Channels() const;

    SoundHandle Load(const Pcm& pcm);
    // pitch is clamped to the configured range; volume 0..1. Returns an invalid voice when silent or all are
    // busy.
    Voice Play(const SoundHandle& sound, float pitch = 1.0f, bool loop = false, float volume = 1.0f);
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;

    void SetListenerVolume(float volume);  // 0..1, scales every voice
    float ListenerVolume() const { return listenerVolume_; }

  private:
    int FreeChannel() const;

    AudioConfig config_;
    std::shared_ptr<detail::OpenMixer> mixer_;
    std::string silentReason_;
    std::vector<std::uint64_t> channelSerials_;
    std::uint64_t nextSerial_ = 1;
    float listenerVolume_ = 1.0f;
};

}  // namespace kolibri::audio
