// The one checked reader of JSON data (scenes, templates, clips, particle presets, sounds, UI animations,
// the backend's configuration): typed reads with ranges, nested objects and lists, and keys nobody reads
// refused, so a typo fails at load instead of silently using a default. Every failure is a DataError
// naming the file, the object and the field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataError.h"

namespace kolibri {

// Parses a whole JSON file; DataError naming the file when it cannot be read or is not JSON.
nlohmann::json ParseJsonFile(const std::filesystem::path& file);
// The same for text already in memory; `file` names it in the error.
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

class JsonReader {
  public:
    static constexpr float LOWEST = std::numeric_limits<float>::lowest();
    static constexpr float HIGHEST = std::numeric_limits<float>::max();

    // Any JSON value; `site` names where it sits. The value must outlive the reader.
    JsonReader(const nlohmann::json& value, DataSite site);

    const nlohmann::json& Json() const { return *value; }
    const DataSite& Site() const;
    // The same value as a new object of the file ("clip 'swing'"): fields are named from here on.
    JsonReader AsObjectNamed(std::string object) const;

    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;

    // The value itself.
    bool IsObject() const;
    bool IsList() const;
    bool IsText() const;
    bool IsNumber() const;
    bool IsNull() const;
    bool AsBool() const;
    std::string AsText() const;
    // Numbers within [lo, hi]; a little float slack is allowed at the bounds, as they are often sums of
    // other floats.
    float AsFloat(float lo = LOWEST, float hi = HIGHEST) const;
    std::int32_t AsInt(std::int32_t lo = INT32_MIN, std::int32_t hi = INT32_MAX) const;
    std::int64_t AsInt64(std::int64_t lo, std::int64_t hi) const;
    glm::vec2 AsVec2() const;
    glm::vec3 AsVec3() const;
    glm::vec4 AsVec4() const;
    // [min, max] with min <= max, each within [lo, hi]; a single number means min == max.
    glm::vec2 AsRange(float lo, float hi) const;

    // A list: its length and its elements (named "field[i]").
    std::size_t Size() const;
    JsonReader operator[](std::size_t index) const;

    // An object's members. Every access counts the key as known, for RejectUnknown.
    bool Has(std::string_view key) const;
    std::optional<JsonReader> Find(std::string_view key);
    JsonReader Get(std::string_view key);  // a missing key fails
    // An object that may be absent, which reads as an empty one.
    JsonReader Member(std::string_view key);
    // Every member in the file's order, each counted as known.
    void ForEachMember(const std::function<void(const std::string& key, JsonReader member)>& fn);

    // Optional reads: an absent key leaves `out` as it was; the wrong type or a value out of range fails.
    // True when the key is there.
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, std::string& out);
    bool Read(std::string_view key, float& out, float lo = LOWEST, float hi = HIGHEST);
    bool Read(std::string_view key, std::int32_t& out, std::int32_t lo = INT32_MIN,
              std::int32_t hi = INT32_MAX);
    bool Read(std::string_view key, std::int64_t& out, std::int64_t lo, std::int64_t hi);
    bool Read(std::string_view key, glm::vec2& out);
    bool Read(std::string_view key, glm::vec3& out);
    bool Read(std::string_view key, glm::vec4& out);

    // As Read, and a missing key fails.
    template <class T, class... Bounds>
    void Require(std::string_view key, T& out, Bounds... bounds) {
        if (!Read(key, out, bounds...)) Fail(key, "missing");
    }

    // Keys that are read elsewhere, or on purpose not at all.
    void Allow(std::initializer_list<std::string_view> keys);
    // Fails on the first key that was neither read nor allowed. Call after the reads.
    void RejectUnknown() const;
    // Allow then RejectUnknown, for objects whose keys are all known up front.
    void AllowOnly(std::initializer_list<std::string_view> keys);
    // The keys read (those that were there) or allowed so far.
    const std::vector<std::string>& Known() const { return known; }

    // Short text of a number for messages ("%g").
    static std::string Number(double value);

  private:
    // A member's reader that works its site out only when it is asked for (a read that fails): a scene's
    // numbers and texts are read through thousands of these. It lives inside a call on its parent.
    JsonReader(const nlohmann::json& value, const JsonReader& parent, std::string_view key);
    template <class Convert>
    bool ReadWith(std::string_view key, Convert&& convert);

    DataSite SiteOf(std::string_view key) const;
    void Know(std::string_view key);
    const nlohmann::json* Lookup(std::string_view key) const;
    float Checked(double value, float lo, float hi) const;

    const nlohmann::json* value;
    mutable DataSite site;
    mutable const JsonReader* siteParent = nullptr;  // while the site is still to be worked out
    std::string_view siteKey;
    std::vector<std::string> known;
};

}  // namespace kolibri
