// Parsing and checking of clip recipes; messages point at the exact clip, layer and field that is wrong.
#include "platform/audio/ClipRecipe.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/data/JsonReader.h"

namespace kolibri::audio {
namespace {

using nlohmann::json;

constexpr float MAX_CLIP_SECONDS = 30.0f;

Envelope ParseEnvelope(JsonReader& layer) {
    Envelope e;
    JsonReader f = layer.Member("envelope");
    f.Read("attack", e.attack, 0.0f, MAX_CLIP_SECONDS);
    f.Read("decay", e.decay, 0.0f, MAX_CLIP_SECONDS);
    f.Read("sustain", e.sustain, 0.0f, 1.0f);
    f.Read("release", e.release, 0.0f, MAX_CLIP_SECONDS);
    f.Read("curve", e.curve, 0.25f, 8.0f);
    f.RejectUnknown();
    return e;
}

FilterSettings ParseFilter(JsonReader& layer, float nyquist) {
    FilterSettings settings;
    const std::optional<JsonReader> found = layer.Find("filter");
    if (!found) return settings;
    JsonReader f = *found;
    if (!f.IsObject()) f.Fail("expected an object");
    std::string type;
    f.Require("type", type);
    if (type == "lowpass")
        settings.kind = FilterKind::Lowpass;
    else if (type == "bandpass")
        settings.kind = FilterKind::Bandpass;
    else if (type == "highpass")
        settings.kind = FilterKind::Highpass;
    else
        f.Fail("type", "'" + type + "' is not lowpass, bandpass or highpass");
    f.Require("cutoff", settings.cutoff, 10.0f, nyquist);
    settings.cutoffEnd = settings.cutoff;
    f.Read("cutoffEnd", settings.cutoffEnd, 10.0f, nyquist);
    f.Read("q", settings.q, 0.1f, 20.0f);
    f.RejectUnknown();
    return settings;
}

std::vector<float> ParseHarmonics(JsonReader& layer) {
    const std::optional<JsonReader> list = layer.Find("harmonics");
    if (!list) return {1.0f};
    if (!list->IsList() || list->Size() == 0) list->Fail("expected a non-empty list of numbers");
    std::vector<float> harmonics;
    for (std::size_t i = 0; i < list->Size(); ++i) harmonics.push_back((*list)[i].AsFloat());
    return harmonics;
}

LayerRecipe ParseLayer(JsonReader f, const ClipRecipe& clip) {
    if (!f.IsObject()) f.Fail("expected an object");
    const float nyquist = 0.5f * static_cast<float>(clip.sampleRate);
    LayerRecipe layer;
    std::string kind;
    f.Require("kind", kind);
    if (kind == "tone")
        layer.kind = LayerKind::Tone;
    else if (kind == "noise")
        layer.kind = LayerKind::Noise;
    else if (kind == "bursts")
        layer.kind = LayerKind::Bursts;
    else
        f.Fail("kind", "'" + kind + "' is not tone, noise or bursts");
    layer.start = 0.0f;
    f.Read("start", layer.start, 0.0f, clip.duration);
    layer.duration = clip.duration - layer.start;
    f.Read("duration", layer.duration, 0.001f, clip.duration - layer.start);
    f.Read("gain", layer.gain, 0.0f, 10.0f);
    f.Read("pan", layer.pan, -1.0f, 1.0f);
    layer.envelope = ParseEnvelope(f);
    f.Read("tremoloRate", layer.tremoloRate, 0.0f, 100.0f);
    f.Read("tremoloDepth", layer.tremoloDepth, 0.0f, 1.0f);
    switch (layer.kind) {
        case LayerKind::Tone:
            f.Require("freq", layer.freq, 20.0f, nyquist);
            layer.freqEnd = layer.freq;
            f.Read("freqEnd", layer.freqEnd, 20.0f, nyquist);
            layer.harmonics = ParseHarmonics(f);
            f.Read("vibratoRate", layer.vibratoRate, 0.0f, 50.0f);
            f.Read("vibratoDepth", layer.vibratoDepth, 0.0f, 12.0f);
            break;
        case LayerKind::Bursts:
            f.Require("rate", layer.rate, 0.1f, 1000.0f);
            f.Require("burstDecay", layer.burstDecay, 0.0005f, 1.0f);
            f.Read("gainJitter", layer.gainJitter, 0.0f, 1.0f);
            f.Read("panSpread", layer.panSpread, 0.0f, 1.0f);
            [[fallthrough]];
        case LayerKind::Noise:
            layer.filter = ParseFilter(f, nyquist);
            if (layer.kind == LayerKind::Noise) f.Read("width", layer.width, 0.0f, 1.0f);
            break;
    }
    // Each kind has its own fields: one meant for another kind is a mistake too.
    f.RejectUnknown();
    return layer;
}

ClipRecipe ParseClip(const std::string& name, JsonReader f) {
    if (!f.IsObject()) f.Fail("expected an object");
    ClipRecipe clip;
    clip.name = name;
    clip.sampleRate = 44100;
    f.Read("sampleRate", clip.sampleRate, 44100, 48000);
    if (clip.sampleRate != 44100 && clip.sampleRate != 48000) f.Fail("sampleRate", "must be 44100 or 48000");
    clip.channels = 1;
    f.Read("channels", clip.channels, 1, 2);
    f.Require("duration", clip.duration, 0.005f, MAX_CLIP_SECONDS);
    f.Read("peak", clip.peak, 0.01f, 0.95f);
    f.Read("fade", clip.fade, 0.0f, 0.5f * clip.duration);
    std::int64_t seed = 1;
    f.Read("seed", seed, 0, INT64_MAX);
    clip.seed = static_cast<std::uint64_t>(seed);
    const JsonReader layers = f.Get("layers");
    if (!layers.IsList() || layers.Size() == 0) layers.Fail("expected a non-empty list of layers");
    for (std::size_t i = 0; i < layers.Size(); ++i) clip.layers.push_back(ParseLayer(layers[i], clip));
    f.RejectUnknown();
    return clip;
}

}  // namespace

std::vector<ClipRecipe> ParseClipRecipes(const json& root, std::string_view source) {
    JsonReader r(root, {std::string(source), "", ""});
    if (!r.IsObject()) r.Fail("expected an object with a \"clips\" object");
    std::vector<ClipRecipe> clips;
    r.Get("clips").ForEachMember([&](const std::string& name, JsonReader node) {
        clips.push_back(ParseClip(name, node.AsObjectNamed("clip '" + name + "'")));
    });
    r.Allow({"notes"});
    r.RejectUnknown();
    return clips;
}

}  // namespace kolibri::audio
