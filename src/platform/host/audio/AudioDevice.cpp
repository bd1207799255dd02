// SDL_mixer behind RAII: the open device lives as long as the last sound that uses it, chunks own their
// samples.
#include "platform/host/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <stdexcept>

#include "platform/host/audio/AlsaErrors.h"
#include "platform/host/audio/PcmConvert.h"

namespace kolibri::audio {
namespace detail {

// The opened SDL audio subsystem and mixer device; closing happens when the last owner lets go.
class OpenMixer {
  public:
    static std::shared_ptr<OpenMixer> Open(const AudioConfig& config, std::string& error) {
        if (!config.driver.empty())
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, config.driver.c_str(), SDL_HINT_OVERRIDE);
        QuietAlsaErrors();  // a missing device is reported once, below, in our words
        const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!config.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!initialised) {
            error = std::string("no audio driver (") + SDL_GetError() + ")";
            return nullptr;
        }
        // Only the rate may differ from the request: sounds are converted to it once, at load.
        if (Mix_OpenAudioDevice(config.sampleRate, AUDIO_S16SYS, config.channels, config.bufferFrames,
                                nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            error = std::string("cannot open the audio device (") + Mix_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        Mix_AllocateChannels(config.voices);
        return std::make_shared<OpenMixer>(rate, channels);
    }

    OpenMixer(int rate, int channelCount) : sampleRate(rate), channels(channelCount) {}

    ~OpenMixer() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;

    const int sampleRate;
    const int channels;
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }  // also halts voices playing it
};

// One pitch of a sound in the device's format. The chunk points into samples, so it is declared after them
// and goes first.
struct Variant {
    std::vector<std::int16_t> samples;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

class Sound {
  public:
    Sound(std::shared_ptr<OpenMixer> mixer, Pcm source)
        : mixer_(std::move(mixer)), source_(std::move(source)) {}

    float Duration() const { return source_.Duration(); }

    // Variants are made on first use; the cache is invisible to callers, so this stays logically const.
    // Once maxVariants exist, a new pitch reuses the nearest one instead of growing memory without bound.
    Mix_Chunk* ChunkAt(int pitchStep, float stepCents, std::size_t maxVariants) const {
        auto it = variants_.find(pitchStep);
        if (it != variants_.end()) return it->second.chunk.get();
        if (variants_.size() >= maxVariants && !variants_.empty()) return Nearest(pitchStep);
        const float pitch = std::exp2(static_cast<float>(pitchStep) * stepCents / 1200.0f);
        Variant v;
        try {
            v.samples = ConvertPcm(source_, mixer_->sampleRate, mixer_->channels, pitch).samples;
        } catch (const std::runtime_error&) {
            return nullptr;  // a sound that can't be converted plays as silence
        }
        if (v.samples.empty()) return nullptr;
        v.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(v.samples.data()),
                                        static_cast<Uint32>(v.samples.size() * sizeof(std::int16_t))));
        if (!v.chunk) return nullptr;
        return variants_.emplace(pitchStep, std::move(v)).first->second.chunk.get();
    }

    std::size_t VariantCount() const { return variants_.size(); }

    bool HasDevice() const { return mixer_ != nullptr; }

  private:
    Mix_Chunk* Nearest(int pitchStep) const {
        const auto closer = [pitchStep](const auto& a, const auto& b) {
            return std::abs(a.first - pitchStep) < std::abs(b.first - pitchStep);
        };
        return std::min_element(variants_.begin(), variants_.end(), closer)->second.chunk.get();
    }

    std::shared_ptr<OpenMixer> mixer_;  // first member: the device outlives every chunk below
    Pcm source_;
    mutable std::map<int, Variant> variants_;
};

}  // namespace detail

SoundHandle::SoundHandle() = default;
SoundHandle::~SoundHandle() = default;
SoundHandle::SoundHandle(SoundHandle&&) noexcept = default;
SoundHandle& SoundHandle::operator=(SoundHandle&&) noexcept = default;
SoundHandle::SoundHandle(std::unique_ptr<detail::Sound> sound) : sound_(std::move(sound)) {}
bool SoundHandle::IsLoaded() const {
    return sound_ != nullptr;
}
float SoundHandle::Duration() const {
    return sound_ ? sound_->Duration() : 0.0f;
}
std::size_t SoundHandle::PitchVariants() const {
    return sound_ ? sound_->VariantCount() : 0;
}

AudioDevice::AudioDevice(AudioConfig config) : config_(std::move(config)) {
    mixer_ = detail::OpenMixer::Open(config_, silentReason_);
    if (mixer_) {
        channelSerials_.assign(static_cast<std::size_t>(std::max(config_.voices, 0)), 0);
        SetListenerVolume(listenerVolume_);
        return;
    }
    const std::string message = "kolibri: " + silentReason_ + "; the game runs without sound";
    if (config_.log)
        config_.log(message);
    else
        std::cerr << message << '\n';
}

AudioDevice::~AudioDevice() = default;

int AudioDevice::SampleRate() const {
    return mixer_ ? mixer_->sampleRate : 0;
}
int AudioDevice::Channels() const {
    return mixer_ ? mixer_->channels : 0;
}

SoundHandle AudioDevice::Load(const Pcm& pcm) {
    if (pcm.samples.empty()) return {};
    return SoundHandle(std::make_unique<detail::Sound>(mixer_, pcm));
}

int AudioDevice::FreeChannel() const {
    for (int c = 0; c < static_cast<int>(channelSerials_.size()); ++c)
        if (Mix_Playing(c) == 0) return c;
    return -1;
}

Voice AudioDevice::Play(const SoundHandle& sound, float pitch, bool loop, float volume) {
    if (!mixer_ || !sound.sound_ || !sound.sound_->HasDevice()) return {};
    const float clamped = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, config_.minPitch, config_.maxPitch);
    const int step = static_cast<int>(std::lround(1200.0f * std::log2(clamped) / config_.pitchStepCents));
    Mix_Chunk* chunk = sound.sound_->ChunkAt(step, config_.pitchStepCents, config_.maxPitchVariants);
    const int channel = FreeChannel();
    if (chunk == nullptr || channel < 0) return {};
    // Volume first, so the voice never starts at the channel's previous level.
    const float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return {};
    const std::uint64_t serial = nextSerial_++;
    channelSerials_[static_cast<std::size_t>(channel)] = serial;
    return {channel, serial};
}

bool AudioDevice::IsPlaying(Voice voice) const {
    if (!mixer_ || voice.channel < 0 || voice.channel >= static_cast<int>(channelSerials_.size()))
        return false;
    return channelSerials_[static_cast<std::size_t>(voice.channel)] == voice.serial &&
           Mix_Playing(voice.channel) != 0;
}

void AudioDevice::Stop(Voice voice) {
    if (IsPlaying(voice)) Mix_HaltChannel(voice.channel);
}

void AudioDevice::SetListenerVolume(float volume) {
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (mixer_) Mix_MasterVolume(static_cast<int>(std::lround(listenerVolume_ * MIX_MAX_VOLUME)));
}

}  // namespace kolibri::audio
