// The first scene's start-up check on the game's own Loader scene, against the development backend (or, for
// replies it never sends, a scripted server) over loopback HTTPS: which screen each reply leads to, the
// stored ad settings, the buttons, the back key and the screen offered when no reply comes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendSceneFixture.h"
#include "backend/Loader.h"
#include "backend/ScriptedServer.h"
#include "platform/app/AppServices.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"

namespace kolibri::test {
namespace {

using ::kolibri::test::PrintTo;

constexpr const char* LOADER_SCENE = "Loader";
constexpr const char* NEXT_SCENE = "Match";
constexpr const char* CHECK = "Canvas/Check";
constexpr const char* DOWNLOAD = "Canvas/Download";
constexpr const char* QUIT = "Canvas/Quit";
constexpr const char* INFO = "Canvas/Info";
constexpr const char* LOADING = "Loading...";
// Stands in for an absent key in the store.
constexpr int ABSENT = -1;

// Takes the place of the platform's services, so a click on Download or Quit leaves a record here
// instead of opening a browser or ending the test process.
class RecordingApp : public AppServices {
  public:
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    void Quit() override { ++quits; }

    std::vector<std::string> opened;
    int quits = 0;
};

// NextScene means the Loader scene has been left. The other three are states of that scene, told
// apart by its buttons: Maintenance shows Check, Update shows Download, and Waiting shows neither
// of them nor Quit.
enum class Screen { NextScene, Maintenance, Update, Waiting };

// The baseline the other configs are derived from. The client passes at minVersion 7 and is told
// to update at 8. The last three values of `gameInfo` are the ad settings that a passed check
// stores: "yes" as `ad_enable`, 5 as `ad_tfq` and 30 as `ad_tel`.
devbackend::DevBackendConfig Passing() {
    devbackend::DevBackendConfig config;
    config.client.minVersion = 7;
    config.gameInfo = {false, false, "Welcome", "https://example.org/get", "yes", 5, 30};
    return config;
}
// Differs from Passing() in the flag and the text alone. The ad settings stay configured, so a
// test that finds none stored has seen them withheld because of the screen, not because the config
// lacked them.
devbackend::DevBackendConfig InMaintenance(const std::string& info) {
    auto config = Passing();
    config.gameInfo.maintenance = true;
    config.gameInfo.info = info;
    return config;
}
devbackend::DevBackendConfig NeedsUpdate(const std::string& info, const std::string& download) {
    auto config = Passing();
    config.gameInfo.update = true;
    config.gameInfo.info = info;
    config.gameInfo.download = download;
    return config;
}

// Tests call Serve, Start, AwaitReply and ExpectScreen in that order: the server has to be in
// place before the first frame sends the request. Leaving out AwaitReply looks at the screen while
// the check is still running.
class LoaderTest : public BackendSceneFixture {
  protected:
    LoaderTest() : BackendSceneFixture(GameAssets()) { engine->Provide<AppServices>(&app); }

    // The backend's reply to "game_info" comes from the development backend ...
    void Serve(const devbackend::DevBackendConfig& config) { harness.Start(config); }
    // ... or is this text, encrypted, from a server of the test's own.
    void Serve(const std::string& replyJson, ScriptedServer::Answer answer = ScriptedServer::Answer::AtOnce) {
        // The scripted server presents the pinned certificate and encrypts with the harness's own
        // key, so the client accepts the connection and can read the reply. The status is HTTP_OK
        // whatever the text says, which leaves the reply's content alone to decide the screen.
        const auto cert = harness.Cert();
        scripted.emplace(cert.certFile, cert.keyFile, HTTP_OK, harness.Cipher().Encrypt(replyJson), answer);
        // The port is known only once the server exists, so the settings are pointed at it last.
        harness.PointAt(scripted->Port());
    }

    // Loads the scene and runs its first frame, which sends the check.
    void Start(std::optional<float> waitTimeout = std::nullopt) {
        engine->Scenes().LoadNow(LOADER_SCENE);
        // Set between loading and the first frame, so that the wait starting with the check
        // already uses the test's value.
        if (waitTimeout) TheLoader().waitTimeout = *waitTimeout;
        Step();
    }
    // `replies` counts from the start of the test, not from the previous call: the second check is
    // awaited with 2, the third with 3. Failed requests count as ended too.
    void AwaitReply(std::size_t replies = 1) { ASSERT_TRUE(StepUntilEnded(replies)); }

    // Needs a loaded scene that holds a Loader, since the result is dereferenced at once. The
    // helpers below likewise need their path to exist in the current scene, so they suit the
    // screens of the Loader scene but not the one after it.
    Vantor::Loader& TheLoader() { return *engine->GetScene().FindComponent<Vantor::Loader>(); }
    bool Shown(const char* path) { return engine->GetScene().Find(path)->ActiveSelf(); }
    std::string InfoText() { return engine->GetScene().Find(INFO)->GetComponent<kolibri::Label>()->text; }
    void Click(const char* path) { engine->GetScene().Find(path)->GetComponent<Button>()->Click(); }
    // The key press is only queued; the frame stepped afterwards is what hands it to the scene.
    void PressBack() {
        engine->GetInput().Queue({PointerEvent::Kind::Back, {}});
        Step();
    }

    // Compares the complete screen, hidden buttons included, so that a leftover from an earlier
    // state fails the test. `label` is not looked at for NextScene.
    void ExpectScreen(Screen screen, const std::string& label) {
        if (screen == Screen::NextScene) {
            EXPECT_EQ(engine->Scenes().CurrentName(), NEXT_SCENE);
            // The Loader scene's buttons can no longer be looked up here, so the trace is searched
            // instead. That also catches a button that flashed up before the scene changed.
            for (const char* button : {CHECK, DOWNLOAD, QUIT})
                EXPECT_FALSE(ShownAtSomePoint(button)) << button;
            return;
        }
        EXPECT_EQ(engine->Scenes().CurrentName(), LOADER_SCENE);
        EXPECT_EQ(Shown(CHECK), screen == Screen::Maintenance);
        EXPECT_EQ(Shown(DOWNLOAD), screen == Screen::Update);
        EXPECT_EQ(Shown(QUIT), screen != Screen::Waiting);
        EXPECT_EQ(Shown("Canvas/Waiting"), screen == Screen::Waiting) << "the spinner shows while it waits";
        EXPECT_EQ(InfoText(), label);
    }
    // Searches the "active" events of the whole test, so an object that was shown and hidden again
    // still counts as shown.
    bool ShownAtSomePoint(const char* path) const {
        for (const auto& e : Events("active"))
            if (e["obj"] == path && e["value"] == true) return true;
        return false;
    }

    RecordingApp app;
    std::optional<ScriptedServer> scripted;
};

// The reply comes from `backend` if it is set and otherwise from `scriptedReply`. Scripted texts
// cover replies the development backend does not send, such as a wrong spelling of "yes" or broken
// JSON.
struct ReplyCase {
    const char* name;
    std::optional<devbackend::DevBackendConfig> backend;
    std::string scriptedReply;  // when there is no backend
    Screen screen;
    std::string label;
};

class LoaderReply : public LoaderTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(LoaderReply, LeadsToItsScreenAndStoresTheAdSettingsOnlyWhenPassed) {
    const ReplyCase& c = GetParam();
    if (c.backend)
        Serve(*c.backend);
    else
        Serve(c.scriptedReply);
    Start();
    AwaitReply();

    ExpectScreen(c.screen, c.label);
    const bool passed = c.screen == Screen::NextScene;
    // The fallback values tell a missing key from a stored one: "absent" and -1 differ from the
    // "yes", 5 and 30 that Passing() configures.
    EXPECT_EQ(store->GetString("ad_enable", "absent"), passed ? "yes" : "absent");
    EXPECT_EQ(store->GetInt("ad_tfq", ABSENT), passed ? 5 : ABSENT);
    // A real number: read as an integer it is not there.
    EXPECT_EQ(store->GetFloat("ad_tel", ABSENT), passed ? 30.0f : ABSENT);
    EXPECT_EQ(store->GetInt("ad_tel", ABSENT), ABSENT);
    // A passed check writes its settings out with one flush; a held one has nothing to write and
    // must not flush.
    EXPECT_EQ(Events("flush").size(), passed ? 1u : 0u);
}

// In the scripted cases `success` is judged first: "no", "Yes" and a missing key all lead to the
// maintenance screen, even beside an update flag of "yes". A missing `info` gives an empty label.
// An array or cut-off JSON shows `badReplyText`, whose expected value is a default-built Loader's,
// so the scene has to show that same text.
INSTANTIATE_TEST_SUITE_P(
    Replies, LoaderReply,
    ::testing::Values(
        ReplyCase{"Passes", Passing(), {}, Screen::NextScene, {}},
        ReplyCase{"Maintenance", InMaintenance("Back at noon"), {}, Screen::Maintenance, "Back at noon"},
        ReplyCase{"Update",
                  NeedsUpdate("Please update", "https://example.org/new"),
                  {},
                  Screen::Update,
                  "Please update"},
        ReplyCase{"MaintenanceWinsOverUpdate",
                  [] {
                      // Both flags travel in one reply; the expected screen shows that maintenance
                      // is decided before update.
                      auto config = InMaintenance("Both");
                      config.gameInfo.update = true;
                      return config;
                  }(),
                  {},
                  Screen::Maintenance,
                  "Both"},
        ReplyCase{"AnOlderVersionIsToldToUpdate",
                  [] {
                      // The update flag stays false, so the update screen can come only from the
                      // version: 8 is required, and the client passes at no more than 7.
                      auto config = Passing();
                      config.client.minVersion = 8;
                      config.gameInfo.info = "Too old";
                      return config;
                  }(),
                  {},
                  Screen::Update,
                  "Too old"},
        ReplyCase{
            "FailureWithUpdateShowsMaintenance", std::nullopt,
            R"({"success":"no","mantain":"no","update":"yes","info":"Refused","download":"https://x.org"})",
            Screen::Maintenance, "Refused"},
        ReplyCase{"CapitalYesCountsAsFailure", std::nullopt,
                  R"({"success":"Yes","mantain":"no","update":"no","info":"Odd","ad_enabled":"yes"})",
                  Screen::Maintenance, "Odd"},
        ReplyCase{"NoSuccessKeyCountsAsFailure", std::nullopt, R"({"mantain":"no","update":"no"})",
                  Screen::Maintenance, ""},
        ReplyCase{"AnArraySaysTheServerAnsweredBadly", std::nullopt, R"(["success","yes"])",
                  Screen::Maintenance, Vantor::Loader().badReplyText},
        ReplyCase{"TextThatIsNoJsonSaysTheServerAnsweredBadly", std::nullopt, R"({"success":"yes",)",
                  Screen::Maintenance, Vantor::Loader().badReplyText}),
    CaseName());

TEST_F(LoaderTest, NothingIsShownWhileTheCheckIsUnderWay) {
    Serve(Passing());
    Start();
    // There is no AwaitReply before this: Start's single frame has sent the request, and the
    // screen is examined before a further frame can deal with an answer.
    ExpectScreen(Screen::Waiting, LOADING);
    EXPECT_EQ(Events("http").size(), 1u);
}

// A player left waiting learns within 15 s that the server is out of reach, and what to do about it.
TEST_F(LoaderTest, TheScenesNoReplyWaitIsShortAndItsMessageSaysWhatToDo) {
    // Start gets no timeout here, so the 15 seconds read below are the scene's own value and not
    // one the test put in.
    Start();
    EXPECT_FLOAT_EQ(TheLoader().waitTimeout, 15.0f);
    EXPECT_THAT(TheLoader().noReplyText, ::testing::HasSubstr("internet connection"));
    EXPECT_THAT(TheLoader().noReplyText, ::testing::HasSubstr("Check again"));
    EXPECT_TRUE(Shown("Canvas/Waiting"));
    const float before = Get<RectTransform>("Canvas/Waiting").rotation;
    Step(5);
    EXPECT_NE(Get<RectTransform>("Canvas/Waiting").rotation, before) << "and it moves";
}

TEST_F(LoaderTest, DownloadOpensExactlyTheDownloadAddressAsOftenAsPressed) {
    // The query string has "?", "&" and "=" in it, so cutting or re-encoding the address would
    // show in the comparison below.
    const std::string address = "https://example.org/kolibri/get?build=8&from=7";
    Serve(NeedsUpdate("Please update", address));
    Start();
    AwaitReply();
    Click(DOWNLOAD);
    Click(DOWNLOAD);
    EXPECT_THAT(app.opened, ::testing::ElementsAre(address, address));
    EXPECT_EQ(app.quits, 0);
    EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(LoaderTest, DownloadOpensTheAddressOfTheLastUpdateReplyAndNeverOneOfAnotherScheme) {
    const std::string first = "https://example.org/kolibri/8";
    const std::string second = "market://details?id=org.kolibri.game";
    Serve(NeedsUpdate("Please update", first));
    Start();
    AwaitReply();
    // The same address answers differently now; each new reply replaces the address.
    const std::uint16_t port = harness.Backend().Port();
    // Reusing the port keeps the address in the settings unchanged. It was read before this call,
    // which replaces the backend it belongs to.
    harness.Start(NeedsUpdate("Please update", second), port);
    TheLoader().CheckServer();
    AwaitReply(2);
    Click(DOWNLOAD);
    EXPECT_THAT(app.opened, ::testing::ElementsAre(second));

    harness.Start(NeedsUpdate("Please update", "javascript:alert(1)"), port);
    TheLoader().CheckServer();
    AwaitReply(3);
    // Marked after the reply, so that the log lines compared below are those of the click alone.
    const std::size_t mark = Mark();
    Click(DOWNLOAD);
    // Refused, and the earlier address is not opened in its place.
    EXPECT_THAT(app.opened, ::testing::ElementsAre(second));
    // The log names just the refused scheme, not the rest of the address.
    EXPECT_THAT(LogTexts(mark),
                ::testing::ElementsAre("Update address refused, not https or market-> javascript"));
    // A refused address does not change the screen: the update text and its buttons stay.
    ExpectScreen(Screen::Update, "Please update");
}

TEST_F(LoaderTest, CheckAgainShowsLoadingHidesTheButtonsAndAsksAgain) {
    Serve(InMaintenance("Back at noon"));
    Start();
    AwaitReply();
    ASSERT_TRUE(Shown(CHECK));

    Click(CHECK);
    // No frame is stepped after the click, so the switch to the waiting screen and the second
    // request both have to happen within the click itself.
    ExpectScreen(Screen::Waiting, LOADING);
    EXPECT_EQ(Events("http").size(), 2u);
    AwaitReply(2);
    ExpectScreen(Screen::Maintenance, "Back at noon");
}

TEST_F(LoaderTest, QuitButtonQuits) {
    Serve(InMaintenance("Back at noon"));
    Start();
    AwaitReply();
    Click(QUIT);
    EXPECT_EQ(app.quits, 1);
    // RecordingApp::Quit() merely counts, so this flag shows that the engine was asked to stop as
    // well.
    EXPECT_TRUE(engine->QuitRequested());
}

struct BackKeyCase {
    const char* name;
    Screen screen;
};

class LoaderBackKey : public LoaderTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(LoaderBackKey, QuitsOnEveryScreen) {
    switch (GetParam().screen) {
        case Screen::Waiting:
            // The reply is held back so that the back key meets the waiting screen and not the
            // next one.
            Serve(R"({"success":"yes"})", ScriptedServer::Answer::WhenReleased);
            break;
        case Screen::Maintenance:
            Serve(InMaintenance("Back at noon"));
            break;
        default:
            Serve(NeedsUpdate("Please update", "https://example.org/new"));
            break;
    }
    Start();
    // The withheld reply does not end its request, so awaiting it would step frames until the hang
    // bound of 60 s and then fail.
    if (GetParam().screen != Screen::Waiting) AwaitReply();
    ASSERT_EQ(engine->Scenes().CurrentName(), LOADER_SCENE);
    // No quit may be counted before the key press, otherwise the 1 expected below would prove
    // nothing about the key.
    EXPECT_EQ(app.quits, 0);

    PressBack();
    EXPECT_EQ(app.quits, 1);
    EXPECT_TRUE(engine->QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Screens, LoaderBackKey,
                         ::testing::Values(BackKeyCase{"Waiting", Screen::Waiting},
                                           BackKeyCase{"Maintenance", Screen::Maintenance},
                                           BackKeyCase{"Update", Screen::Update}),
                         CaseName());

// The wait of 0.5 s is 30 frames. Start() runs 1 and the first Step 28, which makes 29 and still
// shows the waiting screen; 4 more make 33, past the limit, and the no-reply message is up. The
// margin on both sides keeps rounding of the frame times from deciding the test.
TEST_F(LoaderTest, WithoutAReplyWithinTheWaitTimeoutItOffersCheckAgainAndQuit) {
    constexpr float WAIT = 0.5f;
    constexpr int WAIT_FRAMES = 30;
    Serve(R"({"success":"yes","mantain":"yes","info":"Late news"})", ScriptedServer::Answer::WhenReleased);
    Start(WAIT);
    Step(WAIT_FRAMES - 2);
    ExpectScreen(Screen::Waiting, LOADING);

    Step(4);
    ExpectScreen(Screen::Maintenance, TheLoader().noReplyText);

    // The reply that does come late still decides.
    scripted->Release();
    // Still waits for the first reply: the timeout changed the screen but did not end the request,
    // so the late answer can replace the message.
    AwaitReply();
    ExpectScreen(Screen::Maintenance, "Late news");
}

TEST_F(LoaderTest, WithoutBackendSettingsTheReasonIsLoggedAndTheWaitEndsWithCheckAgainAndQuit) {
    // A null service takes the place of the harness's settings, so the check finds nothing to
    // connect with.
    engine->Provide<net::DeploymentSettings>(nullptr);
    Start(0.5f);
    // With the frame from Start() this makes 33, again just past the 30 frames of a 0.5 s wait.
    Step(32);
    EXPECT_THAT(LogTexts(), ::testing::ElementsAre(::testing::HasSubstr("No backend settings"),
                                                   ::testing::HasSubstr("not ready")));
    ExpectScreen(Screen::Maintenance, TheLoader().noReplyText);
}

}  // namespace
}  // namespace kolibri::test
