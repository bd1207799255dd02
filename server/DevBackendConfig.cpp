// Strict reading of the backend's JSON configuration.
#include "DevBackendConfig.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace kolibri::devbackend {
namespace {

using nlohmann::json;

// The allowed values of each number in the file, kept here in one place: counts, seconds, versions and
// ratings are never negative, a share is a percentage.
struct IntRange {
    std::int64_t min;
    std::int64_t max;
};
constexpr IntRange NON_NEGATIVE{0, std::numeric_limits<std::int32_t>::max()};
constexpr IntRange PERCENT{0, 100};

// Reads the members of one JSON object section and complains about any it does not know.
class Section {
  public:
    // The object member name of parent; a missing member reads as an empty section.
    static Section Member(const json& parent, const std::string& name) {
        const auto it = parent.find(name);
        if (it != parent.end() && !it->is_object()) {
            throw ConfigError("config: \"" + name + "\" must be an object");
        }
        return Section(it == parent.end() ? nullptr : &*it, name);
    }

    // One entry of a list of objects.
    static Section Entry(const json& entry, const std::string& listName) {
        if (!entry.is_object()) {
            throw ConfigError("config: every entry of \"" + listName + "\" must be an object");
        }
        return Section(&entry, listName);
    }

    void Read(const char* key, bool& field) { ReadAs(key, field, &json::is_boolean, "true or false"); }
    void Read(const char* key, std::string& field) { ReadAs(key, field, &json::is_string, "a text"); }

    void Read(const char* key, std::int32_t& field, IntRange range) {
        const json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        // An unsigned JSON number is compared as one: read as signed, 2^64 - 1 would pass as -1.
        const bool inRange =
            value->is_number_unsigned()
                ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(range.max) &&
                      (range.min <= 0 || value->get<std::uint64_t>() >= static_cast<std::uint64_t>(range.min))
                : value->is_number_integer() && value->get<std::int64_t>() >= range.min &&
                      value->get<std::int64_t>() <= range.max;
        if (!inRange) {
            throw TypeError(
                key, "a whole number from " + std::to_string(range.min) + " to " + std::to_string(range.max));
        }
        field = static_cast<std::int32_t>(value->get<std::int64_t>());
    }

    [[nodiscard]] const json* Find(const char* key) {
        known.insert(key);
        if (object == nullptr) {
            return nullptr;
        }
        const auto it = object->find(key);
        return it == object->end() ? nullptr : &*it;
    }

    // Call after all reads.
    void RejectUnknownKeys() const {
        if (object == nullptr) {
            return;
        }
        for (const auto& [key, value] : object->items()) {
            if (known.count(key) == 0) {
                throw ConfigError("config: unknown key \"" + key + "\" in \"" + name + "\"");
            }
        }
    }

  private:
    Section(const json* object, std::string name) : object(object), name(std::move(name)) {}

    template <typename T>
    void ReadAs(const char* key, T& field, bool (json::*isType)() const noexcept, const char* expected) {
        const json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!(value->*isType)()) {
            throw TypeError(key, expected);
        }
        field = value->get<T>();
    }

    [[nodiscard]] ConfigError TypeError(const char* key, const std::string& expected) const {
        return ConfigError("config: \"" + name + "." + key + "\" must be " + expected);
    }

    const json* object = nullptr;
    std::string name;
    std::set<std::string> known;
};

Vantor::AdUnitData ReadUnit(const json& entry) {
    Section section = Section::Entry(entry, "game_ads.units");
    Vantor::AdUnitData unit;
    section.Read("app", unit.app);
    section.Read("name", unit.name);
    section.Read("banner", unit.banner);
    section.Read("interstitial", unit.interstitial);
    section.Read("reward", unit.reward);
    section.Read("rewardID", unit.rewardID);
    section.Read("enabled", unit.enabled);
    section.Read("percent", unit.percent, PERCENT);
    section.Read("testOnly", unit.testOnly);
    section.RejectUnknownKeys();
    return unit;
}

}  // namespace

DevBackendConfig ParseDevBackendConfig(std::string_view text) {
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        throw ConfigError("config: not a JSON object");
    }
    DevBackendConfig config;

    Section client = Section::Member(root, "client");
    client.Read("app", config.client.app);
    client.Read("minVersion", config.client.minVersion, NON_NEGATIVE);
    client.RejectUnknownKeys();

    Section gameInfo = Section::Member(root, "game_info");
    gameInfo.Read("maintenance", config.gameInfo.maintenance);
    gameInfo.Read("update", config.gameInfo.update);
    gameInfo.Read("info", config.gameInfo.info);
    gameInfo.Read("download", config.gameInfo.download);
    gameInfo.Read("ad_enabled", config.gameInfo.adEnabled);
    gameInfo.Read("frequency", config.gameInfo.frequency, NON_NEGATIVE);
    gameInfo.Read("elapse", config.gameInfo.elapse, NON_NEGATIVE);
    gameInfo.RejectUnknownKeys();

    Section ads = Section::Member(root, "game_ads");
    ads.Read("enabled", config.ads.enabled);
    ads.Read("ipRating", config.ads.ipRating, NON_NEGATIVE);
    ads.Read("testMode", config.ads.testMode);
    if (const json* units = ads.Find("units")) {
        if (!units->is_array()) {
            throw ConfigError("config: \"game_ads.units\" must be a list");
        }
        for (const json& entry : *units) {
            config.ads.units.push_back(ReadUnit(entry));
        }
    }
    ads.RejectUnknownKeys();

    Section verification = Section::Member(root, "verification");
    verification.Read("frequency", config.verification.frequency, NON_NEGATIVE);
    verification.Read("elapse", config.verification.elapse, NON_NEGATIVE);
    verification.Read("perDay", config.verification.perDay, NON_NEGATIVE);
    verification.RejectUnknownKeys();

    for (const auto& [key, value] : root.items()) {
        if (key != "client" && key != "game_info" && key != "game_ads" && key != "verification") {
            throw ConfigError("config: unknown section \"" + key + "\"");
        }
    }
    return config;
}

DevBackendConfig LoadDevBackendConfig(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ConfigError("config: cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDevBackendConfig(text.str());
}

}  // namespace kolibri::devbackend
