// Reading particle presets; each field is range-checked so a bad preset fails at load with its file and
// field.
#include "platform/anim/ParticleSettings.h"

#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/anim/JsonFields.h"

namespace kolibri::anim {
namespace {

using nlohmann::json;

constexpr std::int64_t MAX_CAPACITY = 100000;
constexpr float MAX_SECONDS = 600.0f;
constexpr float MAX_MAGNITUDE = 1.0e4f;  // generous bound for speeds, accelerations, sizes and rates
constexpr float MAX_COLOR = 4.0f;        // over 1 brightens a colour that the curve multiplies

bool ReadValue(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}
bool ReadValue(const json& v, glm::vec4& out) {
    return JsonFields::ReadVec4(v, out);
}

template <class T>
LifeCurve<T> ReadCurve(const JsonFields& f, const char* key, const char* shape) {
    LifeCurve<T> curve;
    if (!f.Has(key)) return curve;
    const json& list = f.Child(key);
    const std::string where = std::string("field '") + key + "'";
    if (!list.is_array() || list.empty()) f.Fail(where + " must be a list of " + shape);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        const std::string at = where + " key " + std::to_string(i);
        T value{};
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadValue(k[1], value))
            f.Fail(at + " must be " + shape);
        const float t = k[0].get<float>();
        if (t < 0.0f || t > 1.0f) f.Fail(at + ": life " + JsonFields::Short(t) + " is outside 0 to 1");
        if (!curve.keys.empty() && t <= curve.keys.back().t) f.Fail(at + ": life must rise from key to key");
        curve.keys.push_back({t, value});
    }
    return curve;
}

std::vector<Burst> ReadBursts(const JsonFields& f, float duration) {
    std::vector<Burst> bursts;
    if (!f.Has("bursts")) return bursts;
    const json& list = f.Child("bursts");
    if (!list.is_array()) f.Fail("field 'bursts' must be a list of {\"time\", \"count\"}");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonFields b(list[i], f.Where() + ": burst " + std::to_string(i));
        b.AllowOnly({"time", "count"});
        const float time = b.Number("time", 0.0f, 0.0f, duration);
        if (!bursts.empty() && time < bursts.back().time) b.Fail("bursts must be in time order");
        const auto count = static_cast<std::size_t>(b.Integer("count", 0, 0, MAX_CAPACITY));
        bursts.push_back({time, count});
    }
    return bursts;
}

}  // namespace

ParticleSettings ParticleSettings::FromJson(const json& root, std::string_view source) {
    const JsonFields f(root, std::string(source));
    f.AllowOnly({"notes",          "name",     "capacity", "duration",     "loop",      "rate",
                 "bursts",         "lifetime", "speed",    "direction",    "coneAngle", "spawnRadius",
                 "gravity",        "drag",     "size",     "sizeOverLife", "palette",   "colorOverLife",
                 "randomRotation", "spin",     "flutter",  "flutterRate",  "flipRate"});
    ParticleSettings s;
    s.name = f.Text("name");
    s.capacity = static_cast<std::size_t>(
        f.Integer("capacity", static_cast<std::int64_t>(s.capacity), 1, MAX_CAPACITY));
    s.duration = f.Number("duration", s.duration, 0.001f, MAX_SECONDS);
    s.loop = f.Boolean("loop", s.loop);
    s.rate = f.Number("rate", s.rate, 0.0f, MAX_MAGNITUDE);
    s.bursts = ReadBursts(f, s.duration);
    s.lifetime = f.Range("lifetime", s.lifetime, 0.001f, MAX_SECONDS);
    s.speed = f.Range("speed", s.speed, 0.0f, MAX_MAGNITUDE);
    s.direction = f.Vec3("direction", s.direction);
    if (glm::length(s.direction) < 1e-6f) f.Fail("field 'direction' must not be zero");
    s.direction = glm::normalize(s.direction);
    s.coneAngle = f.Number("coneAngle", s.coneAngle, 0.0f, 180.0f);
    s.spawnRadius = f.Number("spawnRadius", s.spawnRadius, 0.0f, MAX_MAGNITUDE);
    s.gravity = f.Vec3("gravity", s.gravity);
    s.drag = f.Number("drag", s.drag, 0.0f, MAX_MAGNITUDE);
    s.size = f.Range("size", s.size, 0.0f, MAX_MAGNITUDE);
    s.sizeOverLife = ReadCurve<float>(f, "sizeOverLife", "[life, factor]");
    s.colorOverLife = ReadCurve<glm::vec4>(f, "colorOverLife", "[life, [r, g, b, a]]");
    if (f.Has("palette")) {
        const json& list = f.Child("palette");
        if (!list.is_array()) f.Fail("field 'palette' must be a list of [r, g, b, a]");
        for (const json& c : list) {
            glm::vec4 color;
            if (!JsonFields::ReadVec4(c, color)) f.Fail("field 'palette' must be a list of [r, g, b, a]");
            for (glm::length_t i = 0; i < 4; ++i)
                if (color[i] < 0.0f || color[i] > MAX_COLOR)
                    f.Fail("field 'palette' has a channel outside 0 to 4");
            s.palette.push_back(color);
        }
    }
    s.randomRotation = f.Boolean("randomRotation", s.randomRotation);
    s.spin = f.Range("spin", s.spin, -MAX_MAGNITUDE, MAX_MAGNITUDE);
    s.flutter = f.Number("flutter", s.flutter, 0.0f, MAX_MAGNITUDE);
    s.flutterRate = f.Range("flutterRate", s.flutterRate, 0.0f, MAX_MAGNITUDE);
    s.flipRate = f.Range("flipRate", s.flipRate, 0.0f, MAX_MAGNITUDE);
    return s;
}

ParticleSettings ParticleSettings::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    json root;
    try {
        root = json::parse(in);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return FromJson(root, file.string());
}

std::map<std::string, ParticleSettings, std::less<>> LoadParticlePresets(
    const std::filesystem::path& folder) {
    std::map<std::string, ParticleSettings, std::less<>> presets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        ParticleSettings settings = ParticleSettings::FromFile(entry.path());
        const std::string name = settings.name;
        if (!presets.emplace(name, std::move(settings)).second)
            throw std::runtime_error(entry.path().string() + ": another preset is already named '" + name +
                                     "'");
    }
    if (error) throw std::runtime_error(folder.string() + ": " + error.message());
    return presets;
}

}  // namespace kolibri::anim
