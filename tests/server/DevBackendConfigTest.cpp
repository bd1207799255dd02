// Reading the backend configuration: the shipped example, neutral defaults, and the mistakes it refuses.
#include <gtest/gtest.h>

#include "DevBackendConfig.h"

namespace kolibri::devbackend {
namespace {

const std::filesystem::path EXAMPLE_CONFIG =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "server" / "dev-backend.json";

TEST(DevBackendConfigTest, ReadsTheShippedExample) {
    const DevBackendConfig config = LoadDevBackendConfig(EXAMPLE_CONFIG);
    EXPECT_EQ(config.client.app, "Kolibri");
    EXPECT_EQ(config.client.minVersion, 7);
    EXPECT_FALSE(config.gameInfo.maintenance);
    EXPECT_EQ(config.gameInfo.adEnabled, "yes");
    EXPECT_EQ(config.gameInfo.elapse, 30);
    // All seven networks are listed; only those whose adapters exist are enabled.
    std::vector<std::string> names;
    for (const auto& unit : config.ads.units) {
        names.push_back(unit.name);
        EXPECT_TRUE(unit.testOnly) << unit.name;
        EXPECT_EQ(unit.enabled, unit.name == "admob") << unit.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"admob", "adlov", "is", "vu", "adcol", "fb", "velox"}));
    EXPECT_EQ(config.verification.perDay, 10);
}

TEST(DevBackendConfigTest, KeepsNeutralDefaultsForAbsentSectionsAndKeys) {
    const DevBackendConfig config = ParseDevBackendConfig(R"({"game_info": {"maintenance": true}})");
    EXPECT_TRUE(config.gameInfo.maintenance);
    EXPECT_FALSE(config.gameInfo.update);
    EXPECT_EQ(config.gameInfo.info, "");
    EXPECT_EQ(config.client.app, "Kolibri");
    EXPECT_FALSE(config.ads.enabled);
    EXPECT_TRUE(config.ads.units.empty());
    EXPECT_EQ(config.verification.perDay, 0);
}

TEST(DevBackendConfigTest, RefusesTyposWrongTypesAndOutOfRangeNumbers) {
    const char* const invalid[] = {
        "[]",
        "not json",
        R"({"gameinfo": {}})",
        R"({"game_info": {"maintainance": true}})",
        R"({"game_info": {"maintenance": "yes"}})",
        R"({"game_info": []})",
        R"({"verification": {"perDay": 1.5}})",
        R"({"verification": {"perDay": 2147483648}})",
        R"({"game_ads": {"units": {"name": "admob"}}})",
        R"({"game_ads": {"units": ["admob"]}})",
        R"({"game_ads": {"units": [{"name": "admob", "weight": 3}]}})",
    };
    for (const char* json : invalid) {
        EXPECT_THROW((void)ParseDevBackendConfig(json), ConfigError) << json;
    }
    EXPECT_THROW((void)LoadDevBackendConfig("/nonexistent/kolibri.json"), ConfigError);
}

}  // namespace
}  // namespace kolibri::devbackend
