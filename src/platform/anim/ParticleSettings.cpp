// Reading particle presets; each field is range-checked so a bad preset fails at load with its file and
// field.
#include "platform/anim/ParticleSettings.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "platform/data/JsonReader.h"

namespace kolibri::anim {
namespace {

using nlohmann::json;

// Turns a particle preset's JSON into ParticleSettings, enforcing bounds and orderings that
// ParticleSystem counts on. FromFile parses the file and passes its path on for messages, and
// FromJson fills the fields over the struct's defaults, with helpers for curves, bursts and
// ranges. LoadParticlePresets does this for a folder and keys the results by the name inside each
// file, not the file name; an error in one preset ends the whole load.
constexpr std::int64_t MAX_CAPACITY = 100000;
constexpr float MAX_SECONDS = 600.0f;
constexpr float MAX_MAGNITUDE = 1.0e4f;  // generous bound for speeds, accelerations, sizes and rates
constexpr float MAX_COLOR = 4.0f;        // over 1 brightens a colour that the curve multiplies

template <class T>
T ReadValue(const JsonReader& v) {
    // Every type other than float takes the vec4 branch, so a curve of a third type needs a branch
    // of its own.
    if constexpr (std::is_same_v<T, float>)
        return v.AsFloat();
    else
        return v.AsVec4();
}

// A curve over the particle's life: a list of [life, value] with life rising within 0 to 1.
template <class T>
LifeCurve<T> ReadCurve(JsonReader& f, const char* key, const char* shape) {
    LifeCurve<T> curve;
    const std::optional<JsonReader> list = f.Find(key);
    // An absent curve has no keys, which makes LifeCurve::At return the neutral value. A list that
    // is present but empty is refused instead.
    if (!list) return curve;
    if (!list->IsList() || list->Size() == 0) list->Fail(std::string("expected a list of ") + shape);
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const JsonReader k = (*list)[i];
        if (!k.IsList() || k.Size() != 2) k.Fail(std::string("expected ") + shape);
        const float t = k[0].AsFloat(0.0f, 1.0f);
        // Equal lives are refused too. At takes the first key at or past the asked life, so it
        // relies on this order.
        if (!curve.keys.empty() && t <= curve.keys.back().t) k.Fail("life must rise from key to key");
        curve.keys.push_back({t, ReadValue<T>(k[1])});
    }
    return curve;
}

std::vector<Burst> ReadBursts(JsonReader& f, float duration) {
    std::vector<Burst> bursts;
    const std::optional<JsonReader> list = f.Find("bursts");
    if (!list) return bursts;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        JsonReader b = (*list)[i];
        float time = 0.0f;
        b.Read("time", time, 0.0f, duration);
        // Emit walks the bursts with one index and stops at the first that isn't due, so an early
        // burst listed after a late one would be held back. Equal times are fine.
        if (!bursts.empty() && time < bursts.back().time) b.Fail("time", "bursts must be in time order");
        std::int64_t count = 0;
        b.Read("count", count, 0, MAX_CAPACITY);
        b.RejectUnknown();
        bursts.push_back({time, static_cast<std::size_t>(count)});
    }
    return bursts;
}

// [min, max] or one number; absent keeps the default.
void ReadRange(JsonReader& f, const char* key, glm::vec2& range, float lo, float hi) {
    if (const std::optional<JsonReader> found = f.Find(key)) range = found->AsRange(lo, hi);
}

}  // namespace

ParticleSettings ParticleSettings::FromJson(const json& root, std::string_view source) {
    JsonReader f(root, {std::string(source), "", ""});
    if (!f.IsObject()) f.Fail("expected an object");
    ParticleSettings s;
    f.Require("name", s.name);
    auto capacity = static_cast<std::int64_t>(s.capacity);
    f.Read("capacity", capacity, 1, MAX_CAPACITY);
    s.capacity = static_cast<std::size_t>(capacity);
    // The lower bound keeps ParticleSystem::Emit moving: a looping cycle of zero length would use
    // up no frame time and never leave its loop. This is also read before the bursts, whose times
    // it limits.
    f.Read("duration", s.duration, 0.001f, MAX_SECONDS);
    f.Read("loop", s.loop);
    f.Read("rate", s.rate, 0.0f, MAX_MAGNITUDE);
    s.bursts = ReadBursts(f, s.duration);
    // Kept above zero because AppendBillboards divides a particle's age by its lifetime.
    ReadRange(f, "lifetime", s.lifetime, 0.001f, MAX_SECONDS);
    ReadRange(f, "speed", s.speed, 0.0f, MAX_MAGNITUDE);
    f.Read("direction", s.direction);
    // Tested before normalize, which would divide by a zero length. A direction of [0, 2, 0]
    // passes and is stored as [0, 1, 0].
    if (glm::length(s.direction) < 1e-6f) f.Fail("direction", "must not be zero");
    s.direction = glm::normalize(s.direction);
    f.Read("coneAngle", s.coneAngle, 0.0f, 180.0f);
    f.Read("spawnRadius", s.spawnRadius, 0.0f, MAX_MAGNITUDE);
    f.Read("gravity", s.gravity);
    f.Read("drag", s.drag, 0.0f, MAX_MAGNITUDE);
    ReadRange(f, "size", s.size, 0.0f, MAX_MAGNITUDE);
    s.sizeOverLife = ReadCurve<float>(f, "sizeOverLife", "[life, factor]");
    s.colorOverLife = ReadCurve<glm::vec4>(f, "colorOverLife", "[life, [r, g, b, a]]");
    if (const std::optional<JsonReader> palette = f.Find("palette")) {
        for (std::size_t i = 0; i < palette->Size(); ++i) {
            const glm::vec4 color = (*palette)[i].AsVec4();
            // Alpha is held to the same limit as the colours. The message below spells out the 4,
            // so change it together with MAX_COLOR.
            for (glm::length_t c = 0; c < 4; ++c)
                if (color[c] < 0.0f || color[c] > MAX_COLOR)
                    (*palette)[i].Fail("a channel is outside 0 to 4");
            s.palette.push_back(color);
        }
    }
    f.Read("randomRotation", s.randomRotation);
    ReadRange(f, "spin", s.spin, -MAX_MAGNITUDE, MAX_MAGNITUDE);
    f.Read("flutter", s.flutter, 0.0f, MAX_MAGNITUDE);
    ReadRange(f, "flutterRate", s.flutterRate, 0.0f, MAX_MAGNITUDE);
    ReadRange(f, "flipRate", s.flipRate, 0.0f, MAX_MAGNITUDE);
    f.Allow({"notes"});
    f.RejectUnknown();
    return s;
}

ParticleSettings ParticleSettings::FromFile(const std::filesystem::path& file) {
    return FromJson(ParseJsonFile(file), file.string());
}

std::map<std::string, ParticleSettings, std::less<>> LoadParticlePresets(
    const std::filesystem::path& folder) {
    std::map<std::string, ParticleSettings, std::less<>> presets;
    std::error_code error;
    // With an error code passed, a folder that can't be opened gives an empty iteration rather
    // than a throw; the check after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        ParticleSettings settings = ParticleSettings::FromFile(entry.path());
        // Copied because settings is moved from below, while the duplicate message still needs the
        // name.
        const std::string name = settings.name;
        if (!presets.emplace(name, std::move(settings)).second)
            throw DataError({entry.path().string(), "", "name"},
                            "another preset is already named '" + name + "'");
    }
    if (error) throw DataError({folder.string(), "", ""}, error.message());
    return presets;
}

}  // namespace kolibri::anim
