// Checked reading of one JSON object from an asset file: every error names where it is (file, item, field)
// and unknown fields are refused, so a typo in data fails at load instead of silently using a default.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kolibri {

class JsonFields {
  public:
    // Throws std::runtime_error unless object is a JSON object. where prefixes every message ("file: clip
    // 'x'").
    JsonFields(const nlohmann::json& object, std::string where);

    [[noreturn]] void Fail(const std::string& what) const;
    void AllowOnly(std::initializer_list<std::string_view> names) const;

    bool Has(const char* key) const { return object_.contains(key); }
    const nlohmann::json& Child(const char* key) const;  // throws if missing
    const std::string& Where() const { return where_; }

    // Numbers within [lo, hi] (a little float slack is allowed at the bounds); the fallback when absent.
    float Number(const char* key, float lo, float hi) const;
    float Number(const char* key, float fallback, float lo, float hi) const;
    std::int64_t Integer(const char* key, std::int64_t fallback, std::int64_t lo, std::int64_t hi) const;
    bool Boolean(const char* key, bool fallback) const;
    std::string Text(const char* key) const;

    // [min, max] with min <= max, each within [lo, hi]; a single number means min == max.
    glm::vec2 Range(const char* key, glm::vec2 fallback, float lo, float hi) const;
    glm::vec3 Vec3(const char* key, glm::vec3 fallback) const;

    // Helpers for array elements: three or four numbers.
    static bool ReadVec3(const nlohmann::json& value, glm::vec3& out);
    static bool ReadVec4(const nlohmann::json& value, glm::vec4& out);

    static std::string Short(double value);  // "%g", for messages

  private:
    float Checked(const char* key, const nlohmann::json& value, float lo, float hi) const;

    const nlohmann::json& object_;
    std::string where_;
};

}  // namespace kolibri
