// The `kolibri` command's first scene on a fresh data folder, headless: the start-up check reaches the
// embedded development backend over HTTPS and lets the game through, or holds it as the backend's config
// says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TraceLog.h"

namespace kolibri::test {
namespace {

using ::kolibri::test::PrintTo;
using ::testing::HasSubstr;
using ::testing::Not;

// The reply lands on the frame after the request (headless frames wait for it); a few more show the screen.
constexpr int HELD_RUN_FRAMES = 30;

// GoogleTest builds a new fixture object for each test, so `data` is a different folder per test
// and nothing one test's run stores reaches the next. Runs within one test share the folder, which
// the moved-folder test relies on.
class StartupCheck : public ::testing::Test {
  protected:
    // The trace goes to standard output ("-"), which is why tests parse `result.out` as the
    // TraceLog and keep `result.err` for failure messages. `extra` comes after the fixed
    // arguments.
    ProcessResult Run(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--data", data.Path().string(), "--trace", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(KOLIBRI_EXE, args);
    }
    // Reads the settings file that a run leaves in the data folder, so call it after Run().
    // Without the file the parse throws on empty input and the test fails. The three keys must
    // exist, since operator[] on a const json does not add missing ones.
    std::vector<std::string> DeploymentSecrets() const {
        std::ifstream in(data.Path() / "deployment.json");
        const auto settings = nlohmann::json::parse(in);
        return {settings["SECRET"], settings["KEY"], settings["IV"]};
    }

    TempDir data;
};

TEST_F(StartupCheck, AFreshRunAsksTheEmbeddedBackendStoresTheAdSettingsAndLoadsTheMatch) {
    const auto result = Run();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const TraceLog events(result.out);

    const auto requests = events.Of("http");
    // ASSERT rather than EXPECT, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["api"], "game_info");
    EXPECT_THAT(requests[0]["url"].get<std::string>(), ::testing::StartsWith("https://127.0.0.1:"));

    std::vector<std::string> stored;
    for (const auto& e : events.Of("store")) stored.push_back(e["key"]);
    // A superset match: the three ad keys must be there in whatever order, and other stored keys
    // do not matter.
    EXPECT_THAT(stored, ::testing::IsSupersetOf({"ad_enable", "ad_tfq", "ad_tel"}));
    for (const auto& e : events.Of("store")) {
        if (e["key"] == "ad_tel") {
            // JSON keeps the two number kinds apart: 30 parses as an integer and 30.0 as a float,
            // so the stored value has to be written with its fraction. The superset check above
            // makes sure there is an `ad_tel` event for this loop to find.
            EXPECT_TRUE(e["value"].is_number_float()) << e;
        }
    }

    const auto scenes = events.Of("scene");
    ASSERT_FALSE(scenes.empty());
    // Earlier scene events are allowed; the last one tells where the run ended up.
    EXPECT_EQ(scenes.back()["name"], "Match");

    for (const std::string& secret : DeploymentSecrets()) {
        EXPECT_THAT(result.out, Not(HasSubstr(secret)));
        EXPECT_THAT(result.err, Not(HasSubstr(secret)));
    }
}

TEST_F(StartupCheck, StartsAgainFromADataFolderThatWasMovedEvenWhenItsSettingsNameTheOldPlace) {
    ASSERT_EQ(Run().exitCode, 0);
    // Settings written by earlier builds name the certificate by its absolute path.
    const std::filesystem::path settingsFile = data.Path() / "deployment.json";
    std::ifstream in(settingsFile);
    nlohmann::json settings = nlohmann::json::parse(in);
    // Closed before the same file is rewritten and its folder renamed, as an open handle can block
    // a rename on some platforms.
    in.close();
    // Shows that a current build writes the bare file name, so the next line really changes the
    // setting to the older, absolute form.
    EXPECT_EQ(settings["CA_FILE"], "dev-backend-cert.pem");
    settings["CA_FILE"] = (data.Path() / "dev-backend-cert.pem").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the folder moves.
    std::ofstream(settingsFile) << settings.dump();

    const TempDir elsewhere;
    const std::filesystem::path moved = elsewhere / "restored";
    std::filesystem::rename(data.Path(), moved);
    const auto result = RunProcess(KOLIBRI_EXE, {"--headless", "--data", moved.string(), "--trace", "-"});
    // Moved back before an ASSERT can return early, so `data` names an existing folder again when
    // the fixture is destroyed.
    std::filesystem::rename(moved, data.Path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const TraceLog events(result.out);
    ASSERT_EQ(events.Of("http_done").size(), 1u) << result.err;
    EXPECT_EQ(events.Of("http_done")[0]["ok"], true);
    EXPECT_EQ(events.Of("scene").back()["name"], "Match");
}

// One held start: the config the backend reads, then the expected state of the Check and Download
// buttons and the expected info text. Quit is expected in both cases and so has no field.
struct HeldCase {
    const char* name;
    std::string config;  // the data folder's dev-backend.json
    bool check, download;
    std::string info;
};

class StartupCheckHeld : public StartupCheck, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(StartupCheckHeld, ShowsTheBackendsTextWithItsButtons) {
    data.Write("dev-backend.json", GetParam().config);
    const auto result = Run({"--frames", std::to_string(HELD_RUN_FRAMES)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const TraceLog events(result.out);

    ASSERT_EQ(events.Of("http_done").size(), 1u) << "no reply within the run";
    // LastValue takes the newest trace entry for the object, so what counts is the state when the
    // run ends, not a change on the way there.
    EXPECT_EQ(events.LastValue("active", "Canvas/Check"), GetParam().check);
    EXPECT_EQ(events.LastValue("active", "Canvas/Download"), GetParam().download);
    EXPECT_EQ(events.LastValue("active", "Canvas/Quit"), true);
    EXPECT_EQ(events.LastValue("text", "Canvas/Info"), GetParam().info);
    // The single scene event is the first scene's own load; a check that let the game through
    // would add a second one for the next scene.
    EXPECT_EQ(events.Of("scene").size(), 1u);
    for (const auto& e : events.Of("store"))
        EXPECT_THAT(e["key"].get<std::string>(), Not(::testing::StartsWith("ad_"))) << "stored while held";
}

INSTANTIATE_TEST_SUITE_P(
    Configs, StartupCheckHeld,
    ::testing::Values(
        HeldCase{"Maintenance", R"({"game_info": {"maintenance": true, "info": "Back at noon"}})", true,
                 false, "Back at noon"},
        HeldCase{
            "Update",
            R"({"game_info": {"update": true, "info": "Please update", "download": "https://example.org/new"}})",
            false, true, "Please update"}),
    CaseName());

}  // namespace
}  // namespace kolibri::test
