// A block of 16-bit PCM audio in memory: what the synthesizer makes and the audio device plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolibri::audio {

struct Pcm {
    int sampleRate = 44100;
    int channels = 1;                   // 1 mono, 2 stereo (interleaved L R)
    std::vector<std::int16_t> samples;  // frames * channels values

    std::size_t FrameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    float Duration() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace kolibri::audio
