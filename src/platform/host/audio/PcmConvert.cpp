// SDL_AudioStream does the resampling and channel mixing; we only feed it whole clips.
#include "platform/host/audio/PcmConvert.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolibri::audio {
namespace {

// Counted in source frames, so it is multiplied by the channel count where samples are added.
constexpr std::size_t RESAMPLER_TAIL_FRAMES = 2048;

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// Reads SDL's last error text, so it has to run before another SDL call can replace it.
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("audio conversion: ") + what + ": " + SDL_GetError());
}

}  // namespace

// One second at 44100 Hz with pitch 2 is declared as 88200 Hz, so at 48000 Hz it comes out as
// 44100 * 48000 / 88200 = 24000 frames, half a second.
Pcm ConvertPcm(const Pcm& source, int sampleRate, int channels, float pitch) {
    const int sourceRate = static_cast<int>(std::lround(static_cast<float>(source.sampleRate) * pitch));
    Pcm out;
    out.sampleRate = sampleRate;
    out.channels = channels;
    // Pitch is already folded into sourceRate, so a 24000 Hz clip at pitch 2 also matches a 48000
    // Hz device and is copied as it is.
    if (sourceRate == sampleRate && source.channels == channels) {
        out.samples = source.samples;
        return out;
    }
    // A tiny pitch can round the rate to 0, which would otherwise be a divisor further down.
    if (sourceRate <= 0 || sampleRate <= 0 || source.channels <= 0 || channels <= 0)
        throw std::runtime_error("audio conversion: rates and channel counts must be positive");
    const StreamPtr stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(source.channels), sourceRate,
                                              AUDIO_S16SYS, static_cast<Uint8>(channels), sampleRate));
    if (!stream) Fail("cannot create stream");
    // The resampler keeps back the last few hundred input frames even when flushed, so feed silence after the
    // clip and cut the output to the length the rates give.
    std::vector<std::int16_t> padded = source.samples;
    padded.resize(padded.size() + RESAMPLER_TAIL_FRAMES * static_cast<std::size_t>(source.channels), 0);
    const auto bytes = static_cast<int>(padded.size() * sizeof(std::int16_t));
    if (SDL_AudioStreamPut(stream.get(), padded.data(), bytes) != 0) Fail("cannot convert");
    if (SDL_AudioStreamFlush(stream.get()) != 0) Fail("cannot flush");
    const int available = SDL_AudioStreamAvailable(stream.get());
    // SDL counts bytes while the vector counts 16-bit samples, hence the divisions here and after
    // the read.
    out.samples.resize(static_cast<std::size_t>(available) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream.get(), out.samples.data(), available);
    if (got < 0) Fail("cannot read");
    out.samples.resize(static_cast<std::size_t>(got) / sizeof(std::int16_t));
    const auto frames = static_cast<std::size_t>(
        std::llround(static_cast<double>(source.FrameCount()) * sampleRate / sourceRate));
    // Cuts off the silent tail; the minimum keeps a short result from being stretched with zeros.
    out.samples.resize(std::min(out.samples.size(), frames * static_cast<std::size_t>(channels)));
    // Keeps whole frames only: 7 stereo samples become 6.
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<std::size_t>(channels));
    return out;
}

}  // namespace kolibri::audio
