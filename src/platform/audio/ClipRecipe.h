// The data that describes how to synthesize one sound clip: layers of tones, filtered noise and noise bursts.
// Read from assets/sounds/clips.json; every value a designer would tune lives there, not in code.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/StateVariableFilter.h"

namespace kolibri::audio {

// Amplitude over a layer's life, times in seconds: linear rise, curved fall to the sustain level, curved
// release that ends with the layer. curve 1 is linear, 2 and up fall faster at first (more percussive).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.0f;
    float curve = 2.0f;
};

struct FilterSettings {
    FilterKind kind = FilterKind::None;
    float cutoff = 1000.0f;     // Hz at the layer's start
    float cutoffEnd = 1000.0f;  // Hz at its end (swept exponentially)
    float q = 0.707f;
};

enum class LayerKind { Tone, Noise, Bursts };

struct LayerRecipe {
    LayerKind kind = LayerKind::Tone;
    float start = 0.0f;
    float duration = 0.0f;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right, stereo clips only
    Envelope envelope;
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1 of the amplitude

    // Tone: a sum of harmonics of a fundamental that glides exponentially from freq to freqEnd.
    float freq = 440.0f;
    float freqEnd = 440.0f;
    std::vector<float> harmonics{1.0f};  // amplitude of harmonic n+1
    float vibratoRate = 0.0f;            // Hz
    float vibratoDepth = 0.0f;           // semitones

    // Noise and bursts go through this filter.
    FilterSettings filter;
    float width = 0.0f;  // stereo decorrelation of noise, 0 (centred) .. 1 (independent channels)

    // Bursts: short decaying noise hits (claps, crackle) at a jittered rate, each with its own gain and pan.
    float rate = 0.0f;         // hits per second
    float burstDecay = 0.01f;  // seconds to fall to 1/e
    float gainJitter = 0.0f;   // 0..1, random reduction of each hit's gain
    float panSpread = 0.0f;    // 0..1, random pan range of the hits
};

struct ClipRecipe {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    float duration = 0.0f;
    float peak =
        0.7f;  // the rendered clip is scaled so its loudest sample sits here (fraction of full scale)
    float fade = 0.003f;  // seconds of fade at both ends against clicks
    std::uint64_t seed = 1;
    std::vector<LayerRecipe> layers;
};

// Reads the "clips" object of a clip file. Errors throw std::runtime_error naming the source, clip, layer and
// field.
std::vector<ClipRecipe> ParseClipRecipes(const nlohmann::json& root, std::string_view source);

}  // namespace kolibri::audio
