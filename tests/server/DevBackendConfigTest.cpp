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
    ASSERT_EQ(config.ads.units.size(), 1u);
    EXPECT_EQ(config.ads.units[0].name, "velox");
    EXPECT_TRUE(config.ads.units[0].testOnly);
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

TEST(DevBackendConfigTest, RefusesNumbersOutOfTheirRangeNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"game_info": {"frequency": 18446744073709551615}})", "game_info.frequency"},
        {R"({"game_info": {"elapse": -1}})", "game_info.elapse"},
        {R"({"client": {"minVersion": -7}})", "client.minVersion"},
        {R"({"game_ads": {"ipRating": 4294967296}})", "game_ads.ipRating"},
        {R"({"game_ads": {"units": [{"percent": 101}]}})", "game_ads.units.percent"},
        {R"({"verification": {"perDay": -2147483648}})", "verification.perDay"},
        {R"({"verification": {"frequency": 2147483648}})", "verification.frequency"},
        {R"({"verification": {"elapse": 30.5}})", "verification.elapse"},
    };
    for (const Case& c : cases) {
        try {
            (void)ParseDevBackendConfig(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.field + "\""), std::string::npos)
                << error.what();
        }
    }
    const DevBackendConfig edges = ParseDevBackendConfig(
        R"({"game_info": {"frequency": 2147483647, "elapse": 0}, "game_ads": {"units": [{"percent": 100}]}})");
    EXPECT_EQ(edges.gameInfo.frequency, 2147483647);
    EXPECT_EQ(edges.gameInfo.elapse, 0);
    EXPECT_EQ(edges.ads.units.at(0).percent, 100);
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
