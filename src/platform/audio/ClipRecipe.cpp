// Parsing and checking of clip recipes; messages point at the exact clip, layer and field that is wrong.
#include "platform/audio/ClipRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "platform/anim/JsonFields.h"
#include "platform/core/Time.h"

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

// "C4", "F#5", "Bb3": equal temperament from A4 = 440 Hz; 0 for anything else.
float NoteFrequency(std::string_view name) {
    static constexpr std::string_view LETTERS = "C D EF G A B";
    if (name.size() < 2) return 0.0f;
    const auto letter = LETTERS.find(name[0]);
    if (letter == std::string_view::npos || name[0] == ' ') return 0.0f;
    int semitone = static_cast<int>(letter);
    std::size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0f;
    const int octave = name[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

LayerRecipe ParseLayer(const json& node, const std::string& where, const ClipRecipe& clip);

// A "notes" layer is a tune: tone layers, one per note, laid out on a grid of `step` seconds. Each token of
// `notes` is a note ("E5"), a chord ("C4+E4+G4") or a rest ("."), held for ":N" steps (1 when absent); each
// note sounds for `legato` of its length. The other fields are those of a tone and apply to every note.
void ParseNotes(const json& node, const std::string& where, const ClipRecipe& clip,
                std::vector<LayerRecipe>& out) {
    const Fields f(node, where);
    f.AllowOnly({"kind", "start", "step", "legato", "notes", "gain", "pan", "envelope", "tremoloRate",
                 "tremoloDepth", "harmonics", "vibratoRate", "vibratoDepth"});
    const float start = f.Number("start", 0.0f, 0.0f, clip.duration);
    const float step = f.Number("step", 0.01f, clip.duration);
    const float legato = f.Number("legato", 0.9f, 0.05f, 1.0f);
    json tone = node;
    for (const char* key : {"kind", "step", "legato", "notes"}) tone.erase(key);
    tone["kind"] = "tone";
    float at = start;
    const std::string notes = f.Text("notes");
    std::size_t pos = 0;
    while (pos < notes.size()) {
        const std::size_t end = std::min(notes.find(' ', pos), notes.size());
        const std::string token = notes.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty()) continue;
        const std::size_t colon = token.find(':');
        const std::string pitch = token.substr(0, colon);
        float steps = 1.0f;
        if (colon != std::string::npos) {
            try {
                steps = std::stof(token.substr(colon + 1));
            } catch (const std::exception&) {
                f.Fail("notes: bad length in '" + token + "'");
            }
        }
        const float length = steps * step;
        if (pitch != ".") {
            for (std::size_t p = 0; p <= pitch.size();) {
                const std::size_t plus = std::min(pitch.find('+', p), pitch.size());
                const std::string name = pitch.substr(p, plus - p);
                p = plus + 1;
                const float freq = NoteFrequency(name);
                if (freq <= 0.0f) f.Fail("notes: '" + name + "' is not a note such as C4, F#5 or Bb3");
                if (at + Time::EPSILON >= clip.duration) f.Fail("notes: the tune runs past the clip's end");
                json note = tone;
                note["start"] = at;
                note["duration"] = std::min(length * legato, clip.duration - at);
                note["freq"] = freq;
                out.push_back(ParseLayer(note, where + ": note " + name, clip));
            }
        }
        at += length;
    }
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
        f.Fail("kind '" + kind + "' is not tone, noise, bursts or notes");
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
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string at = where + ": layer " + std::to_string(i);
        if (layers[i].is_object() && layers[i].value("kind", "") == "notes")
            ParseNotes(layers[i], at, clip, clip.layers);
        else
            clip.layers.push_back(ParseLayer(layers[i], at, clip));
    }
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
