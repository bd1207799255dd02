// Reading the backend configuration: the shipped example, neutral defaults, and the mistakes it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "DevBackendConfig.h"

namespace kolibri::devbackend {
namespace {

// Runs configuration JSON, from files and from literals, through the loader and checks either the
// resulting DevBackendConfig or the DataError, which carries file, field and reason separately.
// The shipped files are located from this source file's own path: three parent steps drop the file
// name, server and tests, leaving the project root. The tests therefore read the source tree at
// run time and need it where it was compiled.
const std::filesystem::path EXAMPLE_CONFIG =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "server" / "dev-backend.json";

TEST(DevBackendConfigTest, ReadsTheShippedExample) {
    const DevBackendConfig config = LoadDevBackendConfig(EXAMPLE_CONFIG);
    EXPECT_EQ(config.client.app, "Kolibri");
    EXPECT_EQ(config.client.minVersion, 7);
    EXPECT_FALSE(config.gameInfo.maintenance);
    EXPECT_EQ(config.gameInfo.adEnabled, "yes");
    EXPECT_EQ(config.gameInfo.elapse, 30);
    // All seven networks are listed and enabled, each with ids of its network's form.
    const std::map<std::string, std::regex> idForms = {
        {"admob", std::regex("ca-app-pub-[0-9]{16}/[0-9]{10}")},
        {"adlov", std::regex("[0-9a-f]{16}")},
        {"is", std::regex("Default(Banner|Interstitial|RewardedVideo)")},
        {"vu", std::regex("[A-Z_]+-[0-9]{7}")},
        {"adcol", std::regex("vz[0-9a-f]{18}")},
        {"fb", std::regex("[0-9]{16}_[0-9]{16}")},
        {"velox", std::regex("(Banner|Interstitial|Rewarded)_Android")}};
    std::vector<std::string> names;
    for (const auto& unit : config.ads.units) {
        names.push_back(unit.name);
        EXPECT_TRUE(unit.testOnly) << unit.name;
        EXPECT_TRUE(unit.enabled) << unit.name;
        // An assertion that stops the test, because idForms.at below would throw for a name that
        // is not in the map.
        ASSERT_TRUE(idForms.count(unit.name)) << unit.name;
        for (const std::string& id : {unit.banner, unit.interstitial, unit.reward})
            EXPECT_TRUE(std::regex_match(id, idForms.at(unit.name))) << unit.name << ": " << id;
    }
    // Comparing whole vectors fixes the order of the networks as well as their presence.
    EXPECT_EQ(names, (std::vector<std::string>{"admob", "adlov", "is", "vu", "adcol", "fb", "velox"}));
    EXPECT_EQ(config.verification.perDay, 10);
}

// The shipped configurations keep the test controls away from players; the documented test-mode copy turns
// them on and differs in nothing else, so that it cannot drift from what ships.
TEST(DevBackendConfigTest, OnlyTheDocumentedTestModeCopyTurnsTestModeOn) {
    const std::filesystem::path root = EXAMPLE_CONFIG.parent_path().parent_path();
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    // The comparison is between parsed values, so layout and key order may differ between the
    // files while any differing value fails.
    const nlohmann::json shipped = read(EXAMPLE_CONFIG);
    EXPECT_EQ(read(root / "assets" / "dev-backend.json"), shipped);
    EXPECT_FALSE(LoadDevBackendConfig(EXAMPLE_CONFIG).ads.testMode);
    const std::filesystem::path testMode = root / "docs" / "examples" / "dev-backend.json";
    EXPECT_TRUE(LoadDevBackendConfig(testMode).ads.testMode);
    nlohmann::json same = read(testMode);
    // Undoes the one permitted difference before comparing whole documents. Indexing would add the
    // key if it were absent, so the shipped file has to spell out testMode as false for the two to
    // be equal.
    same["game_ads"]["testMode"] = false;
    EXPECT_EQ(same, shipped);
}

TEST(DevBackendConfigTest, KeepsNeutralDefaultsForAbsentSectionsAndKeys) {
    // Covers both kinds of absence at once: game_info is present but lacks most of its keys, and
    // the other sections are missing altogether.
    const DevBackendConfig config = ParseDevBackendConfig(R"({"game_info": {"maintenance": true}})");
    EXPECT_TRUE(config.gameInfo.maintenance);
    EXPECT_FALSE(config.gameInfo.update);
    EXPECT_EQ(config.gameInfo.info, "");
    EXPECT_EQ(config.client.app, "Kolibri");
    EXPECT_FALSE(config.ads.enabled);
    EXPECT_TRUE(config.ads.units.empty());
    EXPECT_EQ(config.verification.perDay, 0);
}

// One refused document and the error expected for it. The field must match exactly, while the
// reason only has to occur within the reported text.
struct BadConfig {
    const char* json;
    const char* field;  // the field the error names
    const char* reason;
};

TEST(DevBackendConfigTest, RefusesTyposWrongTypesAndOutOfRangeNumbersNamingTheField) {
    // Fields are named by a dotted path with list positions counted from 0, as in
    // game_ads.units[0].weight, and the name is empty when the document as a whole is at fault.
    // 2147483648 is one past the 32-bit maximum and fails on width; -2147483648 still fits 32
    // bits, so it has to be caught by the field's own range.
    const BadConfig invalid[] = {
        {"[]", "", "expected an object of sections"},
        {"not json", "", "invalid JSON"},
        {R"({"gameinfo": {}})", "gameinfo", "unknown field"},
        {R"({"game_info": {"maintainance": true}})", "game_info.maintainance", "unknown field"},
        {R"({"game_info": {"maintenance": "yes"}})", "game_info.maintenance", "expected true or false"},
        {R"({"game_info": []})", "game_info", "expected an object"},
        {R"({"verification": {"perDay": 1.5}})", "verification.perDay", "expected an integer"},
        {R"({"verification": {"perDay": 2147483648}})", "verification.perDay", "integer out of 32-bit range"},
        {R"({"game_ads": {"units": {"name": "admob"}}})", "game_ads.units", "expected a list"},
        {R"({"game_ads": {"units": ["admob"]}})", "game_ads.units[0]", "expected an object"},
        {R"({"game_ads": {"units": [{"name": "admob", "weight": 3}]}})", "game_ads.units[0].weight",
         "unknown field"},
        // Read as signed, 2^64 - 1 would pass as -1.
        {R"({"game_info": {"frequency": 18446744073709551615}})", "game_info.frequency",
         "integer out of 32-bit range"},
        {R"({"game_info": {"elapse": -1}})", "game_info.elapse", "outside 0 to 2147483647"},
        {R"({"client": {"minVersion": -7}})", "client.minVersion", "outside 0 to"},
        {R"({"game_ads": {"ipRating": -5}})", "game_ads.ipRating", "outside 0 to"},
        {R"({"game_ads": {"units": [{"percent": 101}]}})", "game_ads.units[0].percent", "outside 0 to 100"},
        {R"({"verification": {"perDay": -2147483648}})", "verification.perDay", "outside 0 to"},
        {R"({"verification": {"frequency": -1}})", "verification.frequency", "outside 0 to"},
        {R"({"verification": {"elapse": -30}})", "verification.elapse", "outside 0 to"},
    };
    for (const BadConfig& bad : invalid) {
        try {
            (void)ParseDevBackendConfig(bad.json, "dev.json");
            // Records the failure without leaving the loop, so one wrongly accepted document does
            // not hide the cases after it.
            ADD_FAILURE() << "accepted " << bad.json;
        } catch (const DataError& e) {
            // The name passed next to the text has to come back in the error, even though no file
            // was read.
            EXPECT_EQ(e.File(), "dev.json") << bad.json;
            EXPECT_EQ(e.Field(), bad.field) << bad.json;
            EXPECT_NE(e.Reason().find(bad.reason), std::string::npos) << e.what();
        }
    }
}

TEST(DevBackendConfigTest, AcceptsTheEdgesOfEachRange) {
    // The counterpart of the refusals above: 2147483647, 0 and 100 are the last accepted values,
    // so an off-by-one in a range check shows up here.
    const DevBackendConfig edges = ParseDevBackendConfig(
        R"({"game_info": {"frequency": 2147483647, "elapse": 0}, "game_ads": {"units": [{"percent": 100}]}})");
    EXPECT_EQ(edges.gameInfo.frequency, 2147483647);
    EXPECT_EQ(edges.gameInfo.elapse, 0);
    EXPECT_EQ(edges.ads.units.at(0).percent, 100);
}

TEST(DevBackendConfigTest, AFileThatCannotBeReadIsNamed) {
    try {
        (void)LoadDevBackendConfig("/nonexistent/kolibri.json");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        // A missing file is reported through the same DataError as bad content, so a caller needs
        // one handler for both.
        EXPECT_EQ(e.File(), "/nonexistent/kolibri.json");
        EXPECT_EQ(e.Reason(), "does not exist");
    }
}

}  // namespace
}  // namespace kolibri::devbackend
