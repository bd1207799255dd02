// Field checks shared by the clip, particle and sound readers.
#include "platform/anim/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kolibri {

using nlohmann::json;

// Reads typed fields from one JSON object and throws with the object's location when a value
// doesn't fit. Accessors find the key, test its JSON type before converting, and apply bounds
// where they take them; float numbers and ranges share Checked for this. The object is held by
// reference, so the JSON must outlive this reader.
JsonFields::JsonFields(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) Fail("must be an object");
}

void JsonFields::Fail(const std::string& what) const {
    throw std::runtime_error(where_ + ": " + what);
}

void JsonFields::AllowOnly(std::initializer_list<std::string_view> names) const {
    for (const auto& [key, value] : object_.items())
        if (std::find(names.begin(), names.end(), key) == names.end()) Fail("unknown field '" + key + "'");
}

const json& JsonFields::Child(const char* key) const {
    // Fail never returns, so the iterator is dereferenced only when the key was found.
    const auto it = object_.find(key);
    if (it == object_.end()) Fail(std::string("missing field '") + key + "'");
    return *it;
}

std::string JsonFields::Short(double value) {
    char text[32];
    // Six significant digits keep float bounds readable: 0.001f widened to double prints as 0.001,
    // not with its rounding tail. The longest %g result fits well within the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

float JsonFields::Checked(const char* key, const json& value, float lo, float hi) const {
    if (!value.is_number()) Fail(std::string("field '") + key + "' must be a number");
    const double v = value.get<double>();
    // Bounds are often sums of other floats (a layer's room left in its clip), so allow float rounding.
    const auto slack = [](double bound) { return 1e-6 * std::max(1.0, std::abs(bound)); };
    // A bound of 0.1f widens to about 0.1000000015, so a written 0.1 lies just below it. The slack
    // of 1e-6 lets it in, and the clamp then returns exactly lo, so callers never see a value
    // outside the bounds.
    if (v < lo - slack(lo) || v > hi + slack(hi))
        Fail(std::string("field '") + key + "' is " + value.dump() + ", expected " + Short(lo) + " to " +
             Short(hi));
    return std::clamp(static_cast<float>(v), lo, hi);
}

float JsonFields::Number(const char* key, float lo, float hi) const {
    return Checked(key, Child(key), lo, hi);
}

float JsonFields::Number(const char* key, float fallback, float lo, float hi) const {
    // The fallback is returned as given, without a check against lo and hi.
    return Has(key) ? Checked(key, object_.at(key), lo, hi) : fallback;
}

std::int64_t JsonFields::Integer(const char* key, std::int64_t fallback, std::int64_t lo,
                                 std::int64_t hi) const {
    if (!Has(key)) return fallback;
    const json& value = object_.at(key);
    // The test is on the JSON type, not the value: 2 passes, but 2.0 is stored as a float and
    // refused.
    if (!value.is_number_integer()) Fail(std::string("field '") + key + "' must be a whole number");
    const auto v = value.get<std::int64_t>();
    if (v < lo || v > hi)
        Fail(std::string("field '") + key + "' is " + value.dump() + ", expected " + std::to_string(lo) +
             " to " + std::to_string(hi));
    return v;
}

bool JsonFields::Boolean(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!object_.at(key).is_boolean()) Fail(std::string("field '") + key + "' must be true or false");
    return object_.at(key).get<bool>();
}

std::string JsonFields::Text(const char* key) const {
    const json& value = Child(key);
    if (!value.is_string()) Fail(std::string("field '") + key + "' must be a string");
    return value.get<std::string>();
}

glm::vec2 JsonFields::Range(const char* key, glm::vec2 fallback, float lo, float hi) const {
    if (!Has(key)) return fallback;
    const json& value = object_.at(key);
    if (value.is_number()) {
        // A lone number such as 3 becomes {3, 3}, so readers of the range need no special case.
        const float v = Checked(key, value, lo, hi);
        return {v, v};
    }
    if (!value.is_array() || value.size() != 2) Fail(std::string("field '") + key + "' must be [min, max]");
    // Each end is checked and clamped by itself, so their order still has to be tested afterwards.
    const glm::vec2 range{Checked(key, value[0], lo, hi), Checked(key, value[1], lo, hi)};
    if (range.x > range.y) Fail(std::string("field '") + key + "' has min above max");
    return range;
}

bool JsonFields::ReadVec3(const json& value, glm::vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) return false;
        // Elements are written as they are read, so a false return can leave out partly changed.
        out[static_cast<glm::length_t>(i)] = value[i].get<float>();
    }
    return true;
}

bool JsonFields::ReadVec4(const json& value, glm::vec4& out) {
    if (!value.is_array() || value.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return false;
        out[static_cast<glm::length_t>(i)] = value[i].get<float>();
    }
    return true;
}

glm::vec3 JsonFields::Vec3(const char* key, glm::vec3 fallback) const {
    if (!Has(key)) return fallback;
    // Needs no starting value: it is returned only if ReadVec3 filled all three parts, as Fail
    // throws otherwise.
    glm::vec3 v;
    if (!ReadVec3(object_.at(key), v))
        Fail(std::string("field '") + key + "' must be three numbers [x, y, z]");
    return v;
}

}  // namespace kolibri
