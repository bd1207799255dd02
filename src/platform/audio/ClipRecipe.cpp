// Parsing and checking of clip recipes; messages point at the exact clip, layer and field that is wrong.
#include "platform/audio/ClipRecipe.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "platform/core/Time.h"
#include "platform/data/JsonReader.h"

namespace kolibri::audio {
namespace {

using nlohmann::json;

constexpr float MAX_CLIP_SECONDS = 30.0f;

// Fields left out keep the defaults of Envelope. The times are not checked against the layer's own
// length, so a decay longer than the layer is cut short by its end.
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

// Without a "filter" member the kind stays FilterKind::None; once it is there, type and cutoff are
// required. Both cutoffs are limited to nyquist, half the sample rate.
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
    // Set before cutoffEnd is read, so a filter that gives only cutoff holds that frequency
    // instead of sweeping to the struct's default of 1000 Hz.
    settings.cutoffEnd = settings.cutoff;
    f.Read("cutoffEnd", settings.cutoffEnd, 10.0f, nyquist);
    f.Read("q", settings.q, 0.1f, 20.0f);
    f.RejectUnknown();
    return settings;
}

std::vector<float> ParseHarmonics(JsonReader& layer) {
    const std::optional<JsonReader> list = layer.Find("harmonics");
    // One harmonic at full amplitude is a plain sine.
    if (!list) return {1.0f};
    if (!list->IsList() || list->Size() == 0) list->Fail("expected a non-empty list of numbers");
    std::vector<float> harmonics;
    for (std::size_t i = 0; i < list->Size(); ++i) harmonics.push_back((*list)[i].AsFloat());
    return harmonics;
}

// "C4", "F#5", "Bb3": equal temperament from A4 = 440 Hz; 0 for anything else.
float NoteFrequency(std::string_view name) {
    // A letter's index is its semitone above C, with spaces in place of the black keys: C is 0, E
    // 4, F 5, A 9 and B 11. A space as the name's first character would match such a gap, so it is
    // ruled out below.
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
    // Exactly one octave digit must be left. The length is compared first, so "C#" is refused
    // before name[i] reads past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0f;
    const int octave = name[i] - '0';
    // A4 is semitone 9 of octave 4 and gives 0, so 440 Hz; C4 gives -9, about 261.6 Hz. An
    // accidental may leave the range 0 to 11: Cb4 gives -10, the same pitch as B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

LayerRecipe ParseLayer(JsonReader f, const ClipRecipe& clip);

// A "notes" layer is a tune: tone layers, one per note, laid out on a grid of `step` seconds. Each token of
// `notes` is a note ("E5"), a chord ("C4+E4+G4") or a rest ("."), held for ":N" steps (1 when absent); each
// note sounds for `legato` of its length. The other fields are those of a tone and apply to every note.
void ParseNotes(JsonReader f, const ClipRecipe& clip, std::vector<LayerRecipe>& out) {
    float start = 0.0f;
    f.Read("start", start, 0.0f, clip.duration);
    float step = 0.0f;
    f.Require("step", step, 0.01f, clip.duration);
    float legato = 0.9f;
    f.Read("legato", legato, 0.05f, 1.0f);
    std::string notes;
    f.Require("notes", notes);
    // The tone's own fields are checked on each note.
    f.Allow({"kind", "gain", "pan", "envelope", "tremoloRate", "tremoloDepth", "harmonics", "vibratoRate",
             "vibratoDepth"});
    f.RejectUnknown();
    // The template for every note. Fields that belong to the tune are removed, since a tone layer
    // does not know them; the rest, such as envelope and harmonics, is copied to each note.
    json tone = f.Json();
    for (const char* key : {"kind", "step", "legato", "notes"}) tone.erase(key);
    tone["kind"] = "tone";
    float at = start;
    std::size_t pos = 0;
    while (pos < notes.size()) {
        // npos is larger than any size, so min makes the last token end with the string. Repeated
        // spaces give empty tokens, which are skipped.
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
                f.Fail("notes", "bad length in '" + token + "'");
            }
        }
        // With a step of 0.25 s, "E5:2" takes 0.5 s of the grid and sounds for 0.45 s at the
        // default legato of 0.9.
        const float length = steps * step;
        if (pitch != ".") {
            // p may equal the size, so that an empty name is still looked at: "C4+" or a bare ":2"
            // yields "" and fails instead of being passed over. All notes of a chord start at the
            // same time.
            for (std::size_t p = 0; p <= pitch.size();) {
                const std::size_t plus = std::min(pitch.find('+', p), pitch.size());
                const std::string name = pitch.substr(p, plus - p);
                p = plus + 1;
                const float freq = NoteFrequency(name);
                if (freq <= 0.0f) f.Fail("notes", "'" + name + "' is not a note such as C4, F#5 or Bb3");
                // Only sounding notes are tested, so a closing rest may run past the end. The
                // margin absorbs rounding that builds up in at.
                if (at + Time::EPSILON >= clip.duration) f.Fail("notes", "the tune runs past the clip's end");
                json note = tone;
                note["start"] = at;
                // A note that would outlast the clip is shortened, because ParseLayer limits a
                // duration to what is left after the start.
                note["duration"] = std::min(length * legato, clip.duration - at);
                note["freq"] = freq;
                // The note's name joins the site, so an error from ParseLayer points at the note
                // and not just the layer.
                DataSite site = f.Site();
                site.field += ".notes." + name;
                out.push_back(ParseLayer(JsonReader(note, std::move(site)), clip));
            }
        }
        at += length;
    }
}

// clip must already have its sampleRate and duration, as they bound the frequencies and times read
// here.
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
        f.Fail("kind", "'" + kind + "' is not tone, noise, bursts or notes");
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
            // Bursts are filtered like noise, so they share this step; width belongs to noise
            // alone.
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
    // The range above still lets through values such as 46000, while just its two ends are
    // allowed.
    if (clip.sampleRate != 44100 && clip.sampleRate != 48000) f.Fail("sampleRate", "must be 44100 or 48000");
    clip.channels = 1;
    f.Read("channels", clip.channels, 1, 2);
    f.Require("duration", clip.duration, 0.005f, MAX_CLIP_SECONDS);
    f.Read("peak", clip.peak, 0.01f, 0.95f);
    // At most half the clip, so the fade in and the fade out cannot overlap.
    f.Read("fade", clip.fade, 0.0f, 0.5f * clip.duration);
    // Read as a signed number, so that a negative seed falls outside the range rather than
    // wrapping to a huge one.
    std::int64_t seed = 1;
    f.Read("seed", seed, 0, INT64_MAX);
    clip.seed = static_cast<std::uint64_t>(seed);
    const JsonReader layers = f.Get("layers");
    if (!layers.IsList() || layers.Size() == 0) layers.Fail("expected a non-empty list of layers");
    for (std::size_t i = 0; i < layers.Size(); ++i) {
        const JsonReader layer = layers[i];
        // A tune becomes one entry in clip.layers for each sounding note, which moves the layers
        // after it to higher indexes. The synthesizer derives noise seeds from those indexes, so
        // adding a note ahead of a noise layer changes that layer's noise.
        if (layer.IsObject() && layer.Has("kind") && layer.Json().at("kind") == "notes")
            ParseNotes(layer, clip, clip.layers);
        else
            clip.layers.push_back(ParseLayer(layer, clip));
    }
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
    // A top-level "notes" member is accepted but not read; it has nothing to do with the notes of
    // a tune.
    r.Allow({"notes"});
    r.RejectUnknown();
    return clips;
}

}  // namespace kolibri::audio
