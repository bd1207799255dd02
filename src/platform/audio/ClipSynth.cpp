// Additive tones, filtered noise and noise bursts mixed into a float buffer, then scaled to the recipe's
// peak.
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "platform/audio/NoiseSource.h"
#include "platform/audio/StateVariableFilter.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Resources.h"

namespace kolibri::audio {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// A burst is inaudible after this many decay time constants (e^-7 is about -60 dB).
constexpr float BURST_TAIL_CONSTANTS = 7.0f;

// Where a layer writes its samples: one float buffer of interleaved frames.
struct Target {
    std::vector<float>& samples;
    int channels;
    float sampleRate;
    std::size_t frames;
};

struct PanGains {
    float left;
    float right;
};

// The squares of the two gains add up to 1, so the power stays level as a sound moves across.
// Centre gives an angle of pi/4 and about 0.707 on both sides; -1 gives left 1 and right 0.
PanGains EqualPower(float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    return {std::cos(angle), std::sin(angle)};
}

// Attack, decay or sustain sets the base level; release, tremolo and gain then multiply it, so a
// release may overlap a decay. With the default envelope (attack 0.005, decay 0.1, sustain 0,
// curve 2), t = 0.055 is halfway through the decay and gives 0.5 squared, 0.25.
float EnvelopeAt(const LayerRecipe& layer, float t) {
    const Envelope& e = layer.envelope;
    float level = e.sustain;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t - e.attack < e.decay) {
        const float x = (t - e.attack) / e.decay;
        level = e.sustain + (1.0f - e.sustain) * std::pow(1.0f - x, e.curve);
    }
    // Rounding to whole frames can put the last frame slightly past the layer's end. The max below
    // keeps the base of pow from going negative, which gives NaN for a fractional curve.
    const float untilEnd = layer.duration - t;
    if (e.release > 0.0f && untilEnd < e.release)
        level *= std::pow(std::max(untilEnd, 0.0f) / e.release, e.curve);
    // Tremolo only lowers the level: a depth of 0.4 swings it between 1 and 0.6, starting at 1.
    if (layer.tremoloDepth > 0.0f)
        level *= 1.0f - layer.tremoloDepth * 0.5f * (1.0f - std::cos(TWO_PI * layer.tremoloRate * t));
    return level * layer.gain;
}

// Exponential sweep from a to b as x goes 0..1: even steps in pitch rather than in Hz.
float Sweep(float a, float b, float x) {
    // Both ends must be above zero. From 200 to 800 the midpoint is 400, an octave from each.
    return a * std::pow(b / a, x);
}

std::size_t FirstFrame(const LayerRecipe& layer, const Target& out) {
    return std::min(out.frames, static_cast<std::size_t>(std::lround(layer.start * out.sampleRate)));
}
std::size_t EndFrame(const LayerRecipe& layer, const Target& out) {
    return std::min(out.frames,
                    static_cast<std::size_t>(std::lround((layer.start + layer.duration) * out.sampleRate)));
}

// Adds rather than assigns, as layers overlap. Mono takes the average, which is why callers pass
// pan gains of 1 for it: the level then stays unchanged.
void AddFrame(const Target& out, std::size_t frame, float left, float right) {
    if (out.channels == 1) {
        out.samples[frame] += 0.5f * (left + right);
    } else {
        out.samples[2 * frame] += left;
        out.samples[2 * frame + 1] += right;
    }
}

// Each harmonic keeps a running phase that advances by its current frequency. Working out sin(2 pi
// f t) from t alone would make the phase jump when the frequency glides or wobbles.
void RenderTone(const LayerRecipe& layer, const Target& out) {
    std::vector<float> phases(layer.harmonics.size(), 0.0f);
    const PanGains pan = out.channels == 2 ? EqualPower(layer.pan) : PanGains{1.0f, 1.0f};
    const float nyquist = 0.5f * out.sampleRate;
    for (std::size_t frame = FirstFrame(layer, out); frame < EndFrame(layer, out); ++frame) {
        const float t = static_cast<float>(frame) / out.sampleRate - layer.start;
        float freq = Sweep(layer.freq, layer.freqEnd, t / layer.duration);
        if (layer.vibratoDepth > 0.0f)
            freq *= std::exp2(layer.vibratoDepth / 12.0f * std::sin(TWO_PI * layer.vibratoRate * t));
        float value = 0.0f;
        for (std::size_t h = 0; h < phases.size(); ++h) {
            // Partials rise with h, so the first one at the limit ends the loop: at 44100 Hz a
            // 6000 Hz tone keeps 6000, 12000 and 18000.
            const float partial = freq * static_cast<float>(h + 1);
            if (partial >= nyquist) break;  // no aliasing: drop partials the rate can't carry
            value += layer.harmonics[h] * std::sin(phases[h]);
            // Wrapped to one turn so the float keeps its precision over a long clip.
            phases[h] = std::fmod(phases[h] + TWO_PI * partial / out.sampleRate, TWO_PI);
        }
        const float amp = EnvelopeAt(layer, t) * value;
        AddFrame(out, frame, amp * pan.left, amp * pan.right);
    }
}

// Two filters so a stereo layer's channels stay independent; the cutoff sweep is shared.
struct StereoFilter {
    StateVariableFilter left, right;
    explicit StereoFilter(const FilterSettings& settings, float rate)
        : left(settings.kind, rate), right(settings.kind, rate) {}
    void Tune(const FilterSettings& settings, float x) {
        const float hz = Sweep(settings.cutoff, settings.cutoffEnd, x);
        left.SetCutoff(hz, settings.q);
        right.SetCutoff(hz, settings.q);
    }
};

void RenderNoise(const LayerRecipe& layer, const Target& out, std::uint64_t seed) {
    NoiseSource common(seed), leftOnly(seed + 1), rightOnly(seed + 2);
    StereoFilter filter(layer.filter, out.sampleRate);
    const PanGains pan = out.channels == 2 ? EqualPower(layer.pan) : PanGains{1.0f, 1.0f};
    // Width 0 feeds both channels the same noise and 1 gives each its own. Mono forces 0, since
    // averaging two independent channels would weaken the sound.
    const float w = out.channels == 2 ? layer.width : 0.0f;
    for (std::size_t frame = FirstFrame(layer, out); frame < EndFrame(layer, out); ++frame) {
        const float t = static_cast<float>(frame) / out.sampleRate - layer.start;
        filter.Tune(layer.filter, t / layer.duration);
        const float c = common.White();
        const float l = filter.left.Process((1.0f - w) * c + w * leftOnly.White());
        const float r = filter.right.Process((1.0f - w) * c + w * rightOnly.White());
        const float env = EnvelopeAt(layer, t);
        AddFrame(out, frame, env * pan.left * l, env * pan.right * r);
    }
}

struct Hit {
    float time;  // seconds from the layer's start
    float gain;
    PanGains pan;
};

// Hits come out in time order, which RenderBursts relies on. At 20 hits per second the mean gap is
// 0.05 s and gaps run from 0.025 to 0.075 s. The draws must keep their order, or the same seed
// gives another clip; pan is drawn for mono too, so the hit times don't depend on the channel
// count.
std::vector<Hit> PlaceHits(const LayerRecipe& layer, NoiseSource& random, int channels) {
    std::vector<Hit> hits;
    const float meanGap = 1.0f / layer.rate;
    for (float t = random.Uniform(0.0f, meanGap); t < layer.duration;
         t += random.Uniform(0.5f, 1.5f) * meanGap) {
        const float gain = 1.0f - layer.gainJitter * random.Unit();
        const float pan = layer.panSpread * random.Uniform(-1.0f, 1.0f);
        hits.push_back({t, gain, channels == 2 ? EqualPower(layer.pan + pan) : PanGains{1.0f, 1.0f}});
    }
    return hits;
}

// The live hits scale one shared noise stream and are summed before filtering, so overlapping hits
// need no filters of their own.
void RenderBursts(const LayerRecipe& layer, const Target& out, std::uint64_t seed) {
    NoiseSource random(seed), noise(seed + 1);
    const std::vector<Hit> hits = PlaceHits(layer, random, out.channels);
    StereoFilter filter(layer.filter, out.sampleRate);
    const float tail = BURST_TAIL_CONSTANTS * layer.burstDecay;
    // The oldest hit still heard. Hits are in time order and share one tail length, so they expire
    // in that order and this index only moves forward. With a burstDecay of 0.01 a hit is dropped
    // 0.07 s after it starts.
    std::size_t firstLive = 0;
    for (std::size_t frame = FirstFrame(layer, out); frame < EndFrame(layer, out); ++frame) {
        const float t = static_cast<float>(frame) / out.sampleRate - layer.start;
        while (firstLive < hits.size() && t - hits[firstLive].time > tail) ++firstLive;
        float l = 0.0f, r = 0.0f;
        const float n = noise.White();
        for (std::size_t i = firstLive; i < hits.size() && hits[i].time <= t; ++i) {
            const float amp = hits[i].gain * std::exp(-(t - hits[i].time) / layer.burstDecay) * n;
            l += amp * hits[i].pan.left;
            r += amp * hits[i].pan.right;
        }
        filter.Tune(layer.filter, t / layer.duration);
        const float env = EnvelopeAt(layer, t);
        AddFrame(out, frame, env * filter.left.Process(l), env * filter.right.Process(r));
    }
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float s : samples) loudest = std::max(loudest, std::abs(s));
    // A silent mix has no peak to scale from, and the division below would be by zero.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

void FadeEnds(std::vector<float>& samples, int channels, std::size_t fadeFrames) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // At most half the frames, so that no sample is faded from both ends.
    fadeFrames = std::min(fadeFrames, frames / 2);
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeFrames);
        for (int c = 0; c < channels; ++c) {
            samples[i * channels + c] *= g;
            samples[(frames - 1 - i) * channels + c] *= g;
        }
    }
}

std::uint64_t LayerSeed(std::uint64_t clipSeed, std::size_t layer) {
    // Spread layers far apart so a layer's noise streams (seed, seed+1, seed+2) never meet another layer's.
    return clipSeed * 0x100000001B3ull + 16u * static_cast<std::uint64_t>(layer);
}

}  // namespace

ClipSynth::ClipSynth(std::vector<ClipRecipe> recipes) : recipes_(std::move(recipes)) {}

ClipSynth ClipSynth::FromFile(const std::filesystem::path& file) {
    return FromJson(ParseJsonFile(file), file.string());
}

ClipSynth ClipSynth::FromJson(const nlohmann::json& root, std::string_view source) {
    return ClipSynth(ParseClipRecipes(root, source));
}

std::vector<std::string> ClipSynth::Names() const {
    std::vector<std::string> names;
    for (const auto& r : recipes_) names.push_back(r.name);
    return names;
}

// The pointer leads into recipes_, so it must not outlive this ClipSynth; it is null when no clip
// has the name.
const ClipRecipe* ClipSynth::Find(std::string_view name) const {
    for (const auto& r : recipes_)
        if (r.name == name) return &r;
    return nullptr;
}

Pcm ClipSynth::Synthesize(std::string_view name) const {
    const ClipRecipe* recipe = Find(name);
    if (recipe == nullptr) throw std::out_of_range("no sound clip named '" + std::string(name) + "'");
    return Render(*recipe);
}

// Layers are summed as floats at whatever level they reach, then brought to the recipe's peak. The
// ranges enforced by ParseClipRecipes are taken for granted, such as a burst rate and cutoffs
// above zero, so a recipe built in code must keep to them.
Pcm ClipSynth::Render(const ClipRecipe& recipe) {
    const auto rate = static_cast<float>(recipe.sampleRate);
    const auto frames = static_cast<std::size_t>(std::lround(recipe.duration * rate));
    std::vector<float> mix(frames * static_cast<std::size_t>(recipe.channels), 0.0f);
    const Target out{mix, recipe.channels, rate, frames};
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const LayerRecipe& layer = recipe.layers[i];
        switch (layer.kind) {
            case LayerKind::Tone:
                RenderTone(layer, out);
                break;
            case LayerKind::Noise:
                RenderNoise(layer, out, LayerSeed(recipe.seed, i));
                break;
            case LayerKind::Bursts:
                RenderBursts(layer, out, LayerSeed(recipe.seed, i));
                break;
        }
    }
    // Fading comes first because it may lower the loudest sample; scaling afterwards still brings
    // the clip to its peak.
    FadeEnds(mix, recipe.channels, static_cast<std::size_t>(std::lround(recipe.fade * rate)));
    ScaleToPeak(mix, recipe.peak);

    Pcm pcm;
    pcm.sampleRate = recipe.sampleRate;
    pcm.channels = recipe.channels;
    pcm.samples.reserve(mix.size());
    // A sample at 0.7 becomes 22937. The clamp keeps a recipe peak above 1 from overflowing 16
    // bits.
    for (const float s : mix)
        pcm.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    return pcm;
}

}  // namespace kolibri::audio
