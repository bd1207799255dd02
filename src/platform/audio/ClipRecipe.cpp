// Parsing and checking of clip recipes; messages point at the exact clip, layer and field that is wrong.
#include "platform/audio/ClipRecipe.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/anim/JsonFields.h"

namespace kolibri::audio {
namespace {

using nlohmann::json;

constexpr float MAX_CLIP_SECONDS = 30.0f;

using Fields = JsonFields;

Envelope ParseEnvelope(const Fields& layer) {
    Envelope e;
    if (!layer.Has("envelope")) return e;
    const Fields f(layer.Child("envelope"), layer.Where() + ": envelope");
    f.AllowOnly({"attack", "decay", "sustain", "release", "curve"});
    e.attack = f.Number("attack", e.attack, 0.0f, MAX_CLIP_SECONDS);
    e.decay = f.Number("decay", e.decay, 0.0f, MAX_CLIP_SECONDS);
    e.sustain = f.Number("sustain", e.sustain, 0.0f, 1.0f);
    e.release = f.Number("release", e.release, 0.0f, MAX_CLIP_SECONDS);
    e.curve = f.Number("curve", e.curve, 0.25f, 8.0f);
    return e;
}

FilterSettings ParseFilter(const Fields& layer, float nyquist) {
    FilterSettings settings;
    if (!layer.Has("filter")) return settings;
    const Fields f(layer.Child("filter"), layer.Where() + ": filter");
    f.AllowOnly({"type", "cutoff", "cutoffEnd", "q"});
    const std::string type = f.Text("type");
    if (type == "lowpass")
        settings.kind = FilterKind::Lowpass;
    else if (type == "bandpass")
        settings.kind = FilterKind::Bandpass;
    else if (type == "highpass")
        settings.kind = FilterKind::Highpass;
    else
        f.Fail("type '" + type + "' is not lowpass, bandpass or highpass");
    settings.cutoff = f.Number("cutoff", 10.0f, nyquist);
    settings.cutoffEnd = f.Number("cutoffEnd", settings.cutoff, 10.0f, nyquist);
    settings.q = f.Number("q", settings.q, 0.1f, 20.0f);
    return settings;
}

std::vector<float> ParseHarmonics(const Fields& layer) {
    if (!layer.Has("harmonics")) return {1.0f};
    const json& list = layer.Child("harmonics");
    if (!list.is_array() || list.empty()) layer.Fail("harmonics must be a non-empty array of numbers");
    std::vector<float> harmonics;
    for (const json& h : list) {
        if (!h.is_number()) layer.Fail("harmonics must be a non-empty array of numbers");
        harmonics.push_back(h.get<float>());
    }
    return harmonics;
}

LayerRecipe ParseLayer(const json& node, const std::string& where, const ClipRecipe& clip) {
    const Fields f(node, where);
    const float nyquist = 0.5f * static_cast<float>(clip.sampleRate);
    LayerRecipe layer;
    const std::string kind = f.Text("kind");
    if (kind == "tone") {
        layer.kind = LayerKind::Tone;
        f.AllowOnly({"kind", "start", "duration", "gain", "pan", "envelope", "tremoloRate", "tremoloDepth",
                     "freq", "freqEnd", "harmonics", "vibratoRate", "vibratoDepth"});
    } else if (kind == "noise") {
        layer.kind = LayerKind::Noise;
        f.AllowOnly({"kind", "start", "duration", "gain", "pan", "envelope", "tremoloRate", "tremoloDepth",
                     "filter", "width"});
    } else if (kind == "bursts") {
        layer.kind = LayerKind::Bursts;
        f.AllowOnly({"kind", "start", "duration", "gain", "pan", "envelope", "tremoloRate", "tremoloDepth",
                     "filter", "rate", "burstDecay", "gainJitter", "panSpread"});
    } else {
        f.Fail("kind '" + kind + "' is not tone, noise or bursts");
    }
    layer.start = f.Number("start", 0.0f, 0.0f, clip.duration);
    layer.duration = f.Number("duration", clip.duration - layer.start, 0.001f, clip.duration - layer.start);
    layer.gain = f.Number("gain", layer.gain, 0.0f, 10.0f);
    layer.pan = f.Number("pan", layer.pan, -1.0f, 1.0f);
    layer.envelope = ParseEnvelope(f);
    layer.tremoloRate = f.Number("tremoloRate", layer.tremoloRate, 0.0f, 100.0f);
    layer.tremoloDepth = f.Number("tremoloDepth", layer.tremoloDepth, 0.0f, 1.0f);
    switch (layer.kind) {
        case LayerKind::Tone:
            layer.freq = f.Number("freq", 20.0f, nyquist);
            layer.freqEnd = f.Number("freqEnd", layer.freq, 20.0f, nyquist);
            layer.harmonics = ParseHarmonics(f);
            layer.vibratoRate = f.Number("vibratoRate", layer.vibratoRate, 0.0f, 50.0f);
            layer.vibratoDepth = f.Number("vibratoDepth", layer.vibratoDepth, 0.0f, 12.0f);
            break;
        case LayerKind::Bursts:
            layer.rate = f.Number("rate", 0.1f, 1000.0f);
            layer.burstDecay = f.Number("burstDecay", 0.0005f, 1.0f);
            layer.gainJitter = f.Number("gainJitter", layer.gainJitter, 0.0f, 1.0f);
            layer.panSpread = f.Number("panSpread", layer.panSpread, 0.0f, 1.0f);
            [[fallthrough]];
        case LayerKind::Noise:
            layer.filter = ParseFilter(f, nyquist);
            if (layer.kind == LayerKind::Noise) layer.width = f.Number("width", layer.width, 0.0f, 1.0f);
            break;
    }
    return layer;
}

ClipRecipe ParseClip(const std::string& name, const json& node, const std::string& source) {
    const std::string where = source + ": clip '" + name + "'";
    const Fields f(node, where);
    f.AllowOnly({"sampleRate", "channels", "duration", "peak", "fade", "seed", "layers"});
    ClipRecipe clip;
    clip.name = name;
    clip.sampleRate = static_cast<int>(f.Integer("sampleRate", 44100, 44100, 48000));
    if (clip.sampleRate != 44100 && clip.sampleRate != 48000) f.Fail("sampleRate must be 44100 or 48000");
    clip.channels = static_cast<int>(f.Integer("channels", 1, 1, 2));
    clip.duration = f.Number("duration", 0.005f, MAX_CLIP_SECONDS);
    clip.peak = f.Number("peak", clip.peak, 0.01f, 0.95f);
    clip.fade = f.Number("fade", clip.fade, 0.0f, 0.5f * clip.duration);
    clip.seed = static_cast<std::uint64_t>(f.Integer("seed", 1, 0, INT64_MAX));
    if (!f.Has("layers") || !f.Child("layers").is_array() || f.Child("layers").empty())
        f.Fail("layers must be a non-empty array");
    const json& layers = f.Child("layers");
    for (std::size_t i = 0; i < layers.size(); ++i)
        clip.layers.push_back(ParseLayer(layers[i], where + ": layer " + std::to_string(i), clip));
    return clip;
}

}  // namespace

std::vector<ClipRecipe> ParseClipRecipes(const json& root, std::string_view source) {
    const std::string src(source);
    if (!root.is_object() || !root.contains("clips") || !root.at("clips").is_object())
        throw std::runtime_error(src + ": expected an object with a \"clips\" object");
    std::vector<ClipRecipe> clips;
    for (const auto& [name, node] : root.at("clips").items()) clips.push_back(ParseClip(name, node, src));
    return clips;
}

}  // namespace kolibri::audio
