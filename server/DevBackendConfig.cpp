// Strict reading of the backend's JSON configuration.
#include "DevBackendConfig.h"

#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"

namespace kolibri::devbackend {
namespace {

// The allowed values of each number in the file, in one place: counts, seconds, versions and ratings are
// never negative, a share is a percentage.
constexpr std::int32_t NONE = 0;
// The upper bound for numbers limited only by their 32-bit type.
constexpr std::int32_t MOST = INT32_MAX;
constexpr std::int32_t FULL_SHARE = 100;

// Reads one element of the "units" list into a fresh AdUnitData. The test for an object comes
// first, because the reads below look up keys by name.
Vantor::AdUnitData ReadUnit(JsonReader entry) {
    if (!entry.IsObject()) entry.Fail("expected an object");
    Vantor::AdUnitData unit;
    entry.Read("app", unit.app);
    entry.Read("name", unit.name);
    entry.Read("banner", unit.banner);
    entry.Read("interstitial", unit.interstitial);
    entry.Read("reward", unit.reward);
    entry.Read("rewardID", unit.rewardID);
    entry.Read("enabled", unit.enabled);
    // Both ends are meant as allowed values: 0 gives a unit no share and 100 the full one.
    entry.Read("percent", unit.percent, NONE, FULL_SHARE);
    entry.Read("testOnly", unit.testOnly);
    // Takes no list of names, so it can go only by the keys asked for before it. A new field has
    // to be read above this call, or files that use it are refused.
    entry.RejectUnknown();
    return unit;
}

// Works through the four sections, each with a reader of its own that is closed by its own check
// for unknown keys. A key is therefore judged within its section: "perDay" is known under
// "verification" but not under "client".
DevBackendConfig ReadConfig(JsonReader root) {
    if (!root.IsObject()) root.Fail("expected an object of sections");
    DevBackendConfig config;

    JsonReader client = root.Member("client");
    client.Read("app", config.client.app);
    client.Read("minVersion", config.client.minVersion, NONE, MOST);
    client.RejectUnknown();

    JsonReader gameInfo = root.Member("game_info");
    gameInfo.Read("maintenance", config.gameInfo.maintenance);
    gameInfo.Read("update", config.gameInfo.update);
    gameInfo.Read("info", config.gameInfo.info);
    gameInfo.Read("download", config.gameInfo.download);
    gameInfo.Read("ad_enabled", config.gameInfo.adEnabled);
    gameInfo.Read("frequency", config.gameInfo.frequency, NONE, MOST);
    gameInfo.Read("elapse", config.gameInfo.elapse, NONE, MOST);
    gameInfo.RejectUnknown();

    JsonReader ads = root.Member("game_ads");
    ads.Read("enabled", config.ads.enabled);
    ads.Read("ipRating", config.ads.ipRating, NONE, MOST);
    ads.Read("testMode", config.ads.testMode);
    // The list is optional; without it units stays as the config was built. Entries are appended
    // in the order of the file.
    if (const std::optional<JsonReader> units = ads.Find("units"))
        for (std::size_t i = 0; i < units->Size(); ++i) config.ads.units.push_back(ReadUnit((*units)[i]));
    ads.RejectUnknown();

    JsonReader verification = root.Member("verification");
    verification.Read("frequency", config.verification.frequency, NONE, MOST);
    verification.Read("elapse", config.verification.elapse, NONE, MOST);
    verification.Read("perDay", config.verification.perDay, NONE, MOST);
    verification.RejectUnknown();

    // Comes after all four sections have been asked for, and catches a misspelled section name
    // such as "game_ad".
    root.RejectUnknown();
    return config;
}

}  // namespace

DevBackendConfig ParseDevBackendConfig(std::string_view text, const std::string& source) {
    // The document is kept in a named local so that it outlives the reader made from it.
    const nlohmann::json root = ParseJsonText(text, source);
    // The same source name goes to the parser and to the reader, so that syntax errors and bad
    // values can be traced to one origin.
    return ReadConfig(JsonReader(root, {source, "", ""}));
}

DevBackendConfig LoadDevBackendConfig(const std::filesystem::path& file) {
    const nlohmann::json root = ParseJsonFile(file);
    // Here the path serves as the source name; from this point on, file and text input take the
    // same way through ReadConfig.
    return ReadConfig(JsonReader(root, {file.string(), "", ""}));
}

}  // namespace kolibri::devbackend
