// The backend client in a running engine against the development backend over loopback HTTPS: round trips of
// the five apis with the callers' parameter strings, the key/value form, requests in flight together, debug
// lines, what log and trace lines may show, and every transfer fault, after which the client must still work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackendStore.h"
#include "backend/BackendSceneFixture.h"
#include "backend/ScriptedServer.h"
#include "backend/Server.h"
#include "backend/protocol/ReplyDecoder.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Random.h"
#include "platform/net/LoopbackHttpsServer.h"
#include "platform/net/RawTlsServer.h"
#include "platform/net/SelfSignedCert.h"
#include "support/CaseName.h"

namespace kolibri::test {
namespace {

using ::kolibri::test::PrintTo;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test loads a scene holding a log and one Vantor::Server client, starts requests, and steps
// the engine until the trace shows that they have ended. Callback replies, log texts and trace
// events are then compared, and a mark taken before a request confines the checks to what followed
// it. A server address must be set before the scene is loaded, because the client reads its
// settings as it starts. ServerRoundTrip does this against the development backend. ServerFault
// first loads against a misbehaving server, then puts the working backend on the same port and
// repeats the request with the same client.
constexpr const char* CLIENT_SCENE = "Client";
// The same client with transfer limits short enough for the fault cases, long enough for a loaded machine.
constexpr const char* SHORT_LIMITS_SCENE = "ShortLimits";
// Used for both the connect and the stall limit; it must stay below SHORT_TRANSFER_SECONDS, or the
// stalled and the trickling reply could no longer be told apart.
constexpr int SHORT_LIMIT_SECONDS = 2;
// Longer than the stall limit, so that a trickling reply can only end on the transfer limit.
constexpr int SHORT_TRANSFER_SECONDS = 4;

// Returns the scene as JSON text. The given fields are merged over {"type": "Server"}, so
// {"stallSeconds": 2} adds one field to the component, while an empty object leaves the client on
// its own defaults.
std::string ClientScene(const nlohmann::json& serverFields) {
    nlohmann::json server = {{"type", "Server"}};
    server.update(serverFields);
    // The log first, as in the game's first scene, so that the client's start-up lines reach it.
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Logger"},
           {"components",
            {{{"type", "Logger"}, {"errorLog", "Logger/Panel/Text"}, {"logMenu", "Logger/Panel"}}}},
           {"children",
            {{{"name", "Panel"},
              {"active", false},
              {"children", {{{"name", "Text"}, {"components", {{{"type", "Label"}, {"text", ""}}}}}}}}}}},
          {{"name", "Server"}, {"components", {server}}}}}};
    return scene.dump(2);
}

// A scratch asset folder holding the two client scenes.
EngineSetup ClientAssets() {
    EngineSetup setup = GameOnScratch();
    // The assignment replaces whatever list GameOnScratch() set. The scene constants serve as
    // entries in build.json, as file names and as arguments of Load(), which keeps the three in
    // step.
    setup.files = {
        {"build.json", nlohmann::json{{"scenes", {CLIENT_SCENE, SHORT_LIMITS_SCENE}}}.dump()},
        {std::string("scenes/") + CLIENT_SCENE + ".json", ClientScene(nlohmann::json::object())},
        {std::string("scenes/") + SHORT_LIMITS_SCENE + ".json",
         ClientScene({{"connectTimeoutSeconds", SHORT_LIMIT_SECONDS},
                      {"stallSeconds", SHORT_LIMIT_SECONDS},
                      {"transferSeconds", SHORT_TRANSFER_SECONDS}})},
    };
    return setup;
}

devbackend::DevBackendConfig TestConfig() {
    devbackend::DevBackendConfig config;
    // The braces fill the fields by position, so reordering the members of the config would shift
    // these values. Tests rely on "Welcome" as the info text and on exactly one ad unit, named
    // "admob".
    config.gameInfo = {false, false, "Welcome", "https://example.org/get", "yes", 5, 30};
    config.ads.enabled = true;
    config.ads.units = {{"app-a", "admob", "b", "i", "r", "", true, 100, true}};
    config.verification = {3, 45, 10};
    return config;
}

// Construction only supplies the assets. A derived fixture or the test itself must set the server
// address and load a scene before it uses Client().
class ServerTest : public BackendSceneFixture {
  protected:
    ServerTest() : BackendSceneFixture(ClientAssets()) {}

    // Looked up anew on each call, so the reference always belongs to the scene loaded now. The
    // result is dereferenced as it is: a scene with the client must be loaded, and the client not
    // yet destroyed.
    Vantor::Server& Client() { return *engine->GetScene().FindComponent<Vantor::Server>(); }

    // Sends one request and steps until it has ended; the replies that reached the callback.
    std::vector<std::string> RoundTrip(const std::string& api, const std::string& param) {
        // A list rather than one string, so that no callback, one callback and repeated callbacks
        // remain distinguishable.
        std::vector<std::string> replies;
        const std::size_t mark = Mark();
        Client().Get(api, param, [&](const std::string& reply) { replies.push_back(reply); });
        // EXPECT, because the ASSERT macros return without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(StepUntilEnded(1, mark)) << api << " never ended";
        return replies;
    }
    // Gives the reply only if the callback ran exactly once. Otherwise the result is a text such
    // as "<0 replies>", which is not JSON and shows the count in the failed comparison.
    std::string OnlyReply(const std::string& api, const std::string& param) {
        const auto replies = RoundTrip(api, param);
        return replies.size() == 1 ? replies.front() : "<" + std::to_string(replies.size()) + " replies>";
    }
    // Asks for a call id, which "ssv_add" later confirms. A reply that does not decode yields the
    // id of a default result instead of throwing, so the caller has to check it where it matters.
    std::string IssueCall() {
        return Vantor::DecodeAdMgrCallResult(OnlyReply("ssv_req", "sp=admob"))
            .value_or(Vantor::AdMgrCallResult{})
            .callid;
    }
    // The plain JSON of the last request, as the "http" trace line records it.
    nlohmann::json LastSentParams() const { return Events("http").back()["params"]; }
};

class ServerRoundTrip : public ServerTest {
  protected:
    void SetUp() override {
        // The backend comes first: loading the scene starts the client, which then needs settings
        // that already point at a running server.
        harness.Start(TestConfig());
        Load(CLIENT_SCENE);
    }
};

// The requests build on each other: "ssv_add" can only confirm an id that "ssv_req" has issued
// before, so the order of the last three must stay.
TEST_F(ServerRoundTrip, AllFiveApisReachTheBackendWithTheCallersParameterStrings) {
    const auto info = Vantor::DecodeLoadData(OnlyReply("game_info", ""));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->Succeeded());
    EXPECT_EQ(info->info, "Welcome");
    EXPECT_EQ(Events("http").back()["url"], harness.Settings().ServerUrl() + "game_info.php");

    const auto ads = Vantor::DecodeAdData(OnlyReply("game_ads", ""));
    ASSERT_TRUE(ads.has_value());
    ASSERT_EQ(ads->units.size(), 1u);
    EXPECT_EQ(ads->units[0].name, "admob");

    // The backend refuses "sus" unless it arrives as a number.
    EXPECT_TRUE(Vantor::DecodeServerReply(OnlyReply("ad_req_info", "sus=0&ad=admob")).value().Succeeded());
    // The trace holds the parameters as one string, so the comparison covers the key order, the
    // space after the comma and the missing quotes around 0, not just the parsed values.
    EXPECT_EQ(LastSentParams(), R"({"sus":0, "ad":"admob"})");
    EXPECT_EQ(harness.Backend().Store().AdRequestCount(), 1);

    const std::string call = IssueCall();
    // Stops here on an empty id, since the confirmations below would otherwise fail for a
    // misleading reason.
    ASSERT_FALSE(call.empty());
    EXPECT_EQ(LastSentParams(), R"({"sp":"admob"})");

    EXPECT_TRUE(
        Vantor::DecodeAdMgrSSVResult(OnlyReply("ssv_add", "call=" + call + "&email=")).value().Succeeded());
    // "email=" has nothing after the equals sign, yet the key is still sent, with an empty string
    // as its value.
    EXPECT_EQ(LastSentParams(), R"({"call":")" + call + R"(", "email":""})");
    // Confirmed once only: the same call id again pays nothing.
    EXPECT_FALSE(
        Vantor::DecodeAdMgrSSVResult(OnlyReply("ssv_add", "call=" + call + "&email=")).value().Succeeded());
    EXPECT_EQ(harness.Backend().Store().ConfirmedCount(), 1);
}

TEST_F(ServerRoundTrip, TheKeyValueFormSendsTheSameRequestAsTheParameterString) {
    const std::size_t mark = Mark();
    Client().Get("ad_req_info", "sus=1&ad=admob");
    Client().Get("ad_req_info", Vantor::RequestParams{{"sus", "1"}, {"ad", "admob"}});
    // Both requests are in flight together and may reach the backend in either order. The checks
    // below compare the two with each other, so they hold whichever comes first.
    ASSERT_TRUE(StepUntilEnded(2, mark));
    const auto sent = Traced(mark).Of("http");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["params"], sent[1]["params"]);
    EXPECT_EQ(harness.Backend().Store().AdRequestCount(), 2);
    // What the backend decoded from each, device included, is the same.
    const std::vector<std::string> lines = harness.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(ServerRoundTrip, TheKeyValueFormKeepsUserTextWholeWhereTheParameterStringSplits) {
    const std::string typed = "ann&bo@example.com";
    const std::string firstCall = IssueCall();
    // A second id for the second form, so that the confirmation counted at the end belongs to the
    // key/value request.
    const std::string secondCall = IssueCall();
    std::size_t mark = Mark();
    Client().Get("ssv_add", "call=" + firstCall + "&email=" + typed);
    // One step and no wait for an end: a request that was never sent leaves no end in the trace.
    Step();
    EXPECT_TRUE(Traced(mark).Of("http").empty());
    EXPECT_THAT(LogTexts(mark), ::testing::ElementsAre(HasSubstr("abandoned")));

    std::vector<std::string> replies;
    mark = Mark();
    Client().Get("ssv_add", Vantor::RequestParams{{"call", secondCall}, {"email", typed}},
                 [&](const std::string& reply) { replies.push_back(reply); });
    ASSERT_TRUE(StepUntilEnded(1, mark));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(Vantor::DecodeAdMgrSSVResult(replies[0]).value().Succeeded());
    EXPECT_EQ(harness.Backend().Store().ConfirmedCount(), 1);
    // The backend's line shows what it decoded, the whole local part masked.
    EXPECT_THAT(harness.Lines().back(), HasSubstr(R"("email":"***@example.com")"));
    // "ann" is the part before the '&', which would show if masking began only after that
    // character.
    EXPECT_THAT(harness.Lines().back(), Not(HasSubstr("ann")));
}

TEST_F(ServerRoundTrip, TwoRequestsStartedInOneFrameBothReachTheirOwnCallbacks) {
    std::vector<std::string> info, call;
    const std::size_t mark = Mark();
    Client().Get("game_info", "", [&](const std::string& reply) { info.push_back(reply); });
    Client().Get("ssv_req", "sp=admob", [&](const std::string& reply) { call.push_back(reply); });
    // Both count as in flight as soon as Get() returns, before the engine has taken a step.
    EXPECT_EQ(Client().InFlight(), 2u);
    ASSERT_TRUE(StepUntilEnded(2, mark));
    ASSERT_EQ(info.size(), 1u);
    ASSERT_EQ(call.size(), 1u);
    // The two checks catch swapped replies: "Welcome" comes only from "game_info", and a call id
    // only from "ssv_req".
    EXPECT_EQ(Vantor::DecodeLoadData(info[0]).value().info, "Welcome");
    EXPECT_FALSE(Vantor::DecodeAdMgrCallResult(call[0]).value().callid.empty());
}

TEST_F(ServerRoundTrip, WithDebugOnTheRequestAndTheReplyAreLogged) {
    Client().debug = true;
    const std::size_t mark = Mark();
    const std::string reply = OnlyReply("game_info", "");
    // Exactly these two lines in this order. The address ends in '?' even without parameters, and
    // the second line carries the same decrypted text that the callback received.
    EXPECT_THAT(LogTexts(mark),
                ::testing::ElementsAre("URL-> " + harness.Settings().ServerUrl() + "game_info.php?",
                                       "Return-> " + reply));
}

TEST_F(ServerRoundTrip, LogAndTraceLinesMaskTheEmailAndNeverShowTheDeploymentSecrets) {
    Client().debug = true;
    const std::string call = IssueCall();
    // Taken after the call id was issued, so that index 0 in the checks below is the "ssv_add"
    // request.
    const std::size_t mark = Mark();
    // The local part "jo{hn} doe" holds a brace and a space, where a simpler mask might stop. Its
    // piece "hn}" is what the searches below look for.
    EXPECT_TRUE(
        Vantor::DecodeAdMgrSSVResult(OnlyReply("ssv_add", "call=" + call + "&email=jo{hn} doe@example.com"))
            .value()
            .Succeeded());
    EXPECT_THAT(LogTexts(mark), ::testing::Contains(HasSubstr("email=***@example.com")));
    EXPECT_THAT(Traced(mark).Of("http").at(0)["params"].get<std::string>(),
                HasSubstr(R"("email":"***@example.com")"));
    // The trace's address carries no query: the encrypted parameters are for the backend alone.
    EXPECT_EQ(Traced(mark).Of("http").at(0)["url"], harness.Settings().ServerUrl() + "ssv_add.php");

    // The whole trace and not only what follows the mark, so start-up and the "ssv_req" request
    // are searched too.
    const std::string everything = trace.str();
    EXPECT_THAT(everything, Not(HasSubstr("hn}")));
    // Each secret is searched for on both sides, in the engine's trace and in the lines the
    // backend wrote.
    for (const std::string& confidential : harness.Confidential()) {
        EXPECT_THAT(everything, Not(HasSubstr(confidential)));
        for (const std::string& line : harness.Lines()) EXPECT_THAT(line, Not(HasSubstr(confidential)));
    }
    for (const std::string& line : harness.Lines()) EXPECT_THAT(line, Not(HasSubstr("hn}")));
}

TEST_F(ServerRoundTrip, ACallbackMayStartTheNextRequest) {
    std::vector<std::string> confirmed;
    const std::size_t mark = Mark();
    // The inner request starts while the first one is still being finished, so the client has to
    // accept a Get() from within a callback. The inner callback uses only "confirmed", which
    // outlives it; "call" is gone by the time it runs.
    Client().Get("ssv_req", "sp=admob", [&](const std::string& reply) {
        const std::string call = Vantor::DecodeAdMgrCallResult(reply).value().callid;
        Client().Get("ssv_add",
                     "call=" + call + "&email=", [&](const std::string& next) { confirmed.push_back(next); });
    });
    // Waits for two ends, although the second request does not exist until the first reply has
    // arrived.
    ASSERT_TRUE(StepUntilEnded(2, mark));
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_TRUE(Vantor::DecodeAdMgrSSVResult(confirmed[0]).value().Succeeded());
}

TEST_F(ServerRoundTrip, RequestsInFlightEndWithTheClientObjectWithoutCallingBack) {
    int calls = 0;
    Client().Get("game_info", "", [&](const std::string&) { ++calls; });
    Client().Get("game_ads", "", [&](const std::string&) { ++calls; });
    // Destroyed before any step, with both requests still open. Client() must not be used from
    // here on.
    engine->GetScene().Destroy(*engine->GetScene().Find("Server"));
    // Paced like a game loop: ample time for both replies, had the client lived on.
    int frames = 0;
    // The condition counts its own evaluations and becomes true on the 31st, so it is a fixed
    // number of frames rather than a wait for an event.
    ASSERT_TRUE(StepUntil([&] { return ++frames > 30; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Vantor::Server::instance, nullptr);
}

// Has no SetUp() of its own, because the settings must be spoilt before the scene is loaded and no
// backend is needed.
class ServerSettings : public ServerTest {};

TEST_F(ServerSettings, AnUnusablePinnedCertificateFileIsLoggedAndRequestsAreDropped) {
    const TempDir folder;
    const std::filesystem::path file = folder.Path() / "deployment.json";
    // Gives the settings a valid address to save. Nothing has to listen there, as no request gets
    // that far.
    harness.PointAt(net::testing::UnusedLoopbackPort());
    harness.Settings().Save(file);
    auto json = nlohmann::json::parse(std::ifstream(file));
    json["CA_FILE"] = folder.Write("not-a-certificate.pem", "no PEM here\n").string();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before Load() reads it back.
    std::ofstream(file) << json.dump();
    auto broken = net::DeploymentSettings::Load(file);
    // Has to come before the scene is loaded, since the certificate file is read when the client
    // starts. That is why the line naming the file appears right after Load().
    engine->Provide<net::DeploymentSettings>(&broken);

    Load(CLIENT_SCENE);
    EXPECT_THAT(LogTexts(), ::testing::ElementsAre(HasSubstr("not-a-certificate.pem")));
    const std::size_t mark = Mark();
    Client().Get("game_info", "");
    Step();
    // The request is dropped before it is sent: there is no "http" event, only the one log line.
    EXPECT_TRUE(Traced(mark).Of("http").empty());
    EXPECT_THAT(LogTexts(mark), ::testing::ElementsAre(HasSubstr("not ready")));
}

// ---- Faults ----

// A server on loopback that misbehaves in one way; its port is free again once it is destroyed.
class FaultyServer {
  public:
    // Virtual because the tests destroy servers through a pointer to this base, and the derived
    // destructor is what frees the port.
    virtual ~FaultyServer() = default;
    virtual int Port() const = 0;
};

int PortOf(const std::string& url) {
    const auto colon = url.rfind(':');
    return std::stoi(url.substr(colon + 1));
}

class NothingListening : public FaultyServer {
  public:
    int Port() const override { return port; }

  private:
    // Chosen once at construction, so that Port() keeps naming the same port and the backend can
    // be started there later.
    int port = net::testing::UnusedLoopbackPort();
};

// The TLS handshake is never answered, so the request can only end on one of the client's time
// limits.
class SilentServer : public FaultyServer {
  public:
    int Port() const override { return PortOf(listener.Url("/")); }

  private:
    net::testing::SilentListener listener;
};

// For failures in the middle of a reply, such as a reset or a trickle, which ScriptedServer cannot
// produce because it sends whole answers.
class RawServer : public FaultyServer {
  public:
    RawServer(const net::DevelopmentCertFiles& cert, net::testing::RawTlsServer::Reply reply)
        : server(cert.certFile, cert.keyFile, std::move(reply)) {}
    int Port() const override { return PortOf(server.Url("/")); }

  private:
    net::testing::RawTlsServer server;
};

// Adapts ScriptedServer to the common base. Destroying it also releases an answer still held back,
// so a test can drop the server without first calling Release().
class Scripted : public FaultyServer {
  public:
    Scripted(const std::filesystem::path& certFile, const std::filesystem::path& keyFile, int status,
             std::string body, ScriptedServer::Answer answer = ScriptedServer::Answer::AtOnce)
        : server(certFile, keyFile, status, std::move(body), answer) {}
    int Port() const override { return server.Port(); }

  private:
    ScriptedServer server;
};

constexpr std::size_t TEN_MEBIBYTES = 10 * 1024 * 1024;
constexpr int HTTP_SERVER_ERROR = 500;
// A reply that would succeed if it arrived intact under the right key, so a failure must come from
// the fault around it.
const std::string GOOD_REPLY = R"({"success":"yes","mantain":"no","update":"no"})";

// Test-side material for the faulty replies.
struct FaultKit {
    // Both members are borrowed. The kit is a temporary that lives only while a server is being
    // created, so a server must copy what it needs and not keep a reference to the kit.
    DevBackendHarness& harness;
    const TempDir& scratch;

    std::unique_ptr<FaultyServer> Replying(
        int status, std::string body, ScriptedServer::Answer answer = ScriptedServer::Answer::AtOnce) const {
        // The harness's own certificate, which the client accepts, so the fault lies in the
        // status, the body or the delay and not in the handshake.
        const auto cert = harness.Cert();
        return std::make_unique<Scripted>(cert.certFile, cert.keyFile, status, std::move(body), answer);
    }
    std::string Encrypted(const std::string& json) const { return harness.Cipher().Encrypt(json); }
    // One block whose plain text ends in a byte no padding has.
    std::string BadPadding() const {
        // The text is exactly 16 bytes long, so encryption appends a whole block of padding, which
        // substr() cuts off. Decrypted, the last byte is 'x', or 120, while valid padding ends in
        // a value from 1 to 16. The result is still proper Base64, so only the padding check can
        // refuse it.
        const crypto::Aes128Cbc cipher(harness.Key(), harness.Iv());
        return crypto::Base64Encode(cipher.Encrypt("sixteen bytes..x").substr(0, crypto::AES_BLOCK_BYTES));
    }
    // A reply under another key. Now and then a wrong key still yields valid padding; such a text would
    // decrypt (to noise) and is skipped.
    std::string UnderAnotherKey() const {
        // Only the key differs; the IV is the right one. Roughly one random text in 256 ends in
        // byte 1, which is valid padding, so the loop nearly always returns on its first pass.
        for (;;) {
            const Vantor::MessageCipher other(crypto::AesKey::FromBytes(crypto::RandomBytes(16)).value(),
                                              harness.Iv());
            std::string body = other.Encrypt(GOOD_REPLY);
            if (!harness.Cipher().Decrypt(body)) return body;
        }
    }
    std::unique_ptr<FaultyServer> UntrustedCertificate() const {
        const auto cert = scratch.Path() / "untrusted-cert.pem";
        const auto key = scratch.Path() / "untrusted-key.pem";
        // A fresh pair that the client's settings do not name. Status and body are good, which
        // leaves the certificate as the only reason to fail.
        net::SelfSignedCert::Generate().WritePem(cert, key);
        return std::make_unique<Scripted>(cert, key, HTTP_OK, Encrypted(GOOD_REPLY));
    }
};

struct FaultCase {
    const char* name;
    // A function rather than a finished server, because the cases are built before any fixture,
    // and thus before the harness and the scratch folder exist.
    std::function<std::unique_ptr<FaultyServer>(const FaultKit&)> start;
    const char* logMentions;  // part of the one log line
};

class ServerFault : public ServerTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // A fixture member, so the certificate files in it outlast the server, which is local to the
    // test body.
    TempDir scratch;
};

TEST_P(ServerFault, LogsOneLineCallsNothingStoresNothingAndTheNextRequestWorks) {
    auto faulty = GetParam().start(FaultKit{harness, scratch});
    // Remembered now, because the backend must later take over this port when the faulty server is
    // gone.
    const int port = faulty->Port();
    harness.PointAt(port);
    Load(SHORT_LIMITS_SCENE);

    int calls = 0;
    std::size_t mark = Mark();
    Client().Get("game_info", "", [&](const std::string&) { ++calls; });
    ASSERT_TRUE(StepUntilEnded(1, mark));
    // One step beyond the end, so that a late callback or a second log line would still be caught.
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(LogTexts(mark), ::testing::ElementsAre(HasSubstr(GetParam().logMentions)));
    EXPECT_TRUE(Traced(mark).Of("store").empty());
    EXPECT_EQ(Traced(mark).Of("http_done").at(0)["ok"], false);
    EXPECT_EQ(Client().InFlight(), 0u);

    // The same client, the same address, a working backend there now.
    faulty.reset();
    // Only possible after the reset above, which frees the port. The client keeps the address it
    // was loaded with, so another port would not be reached.
    harness.Start(TestConfig(), static_cast<std::uint16_t>(port));
    std::vector<std::string> replies;
    mark = Mark();
    Client().Get("game_info", "", [&](const std::string& reply) { replies.push_back(reply); });
    ASSERT_TRUE(StepUntilEnded(1, mark));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(Vantor::DecodeLoadData(replies[0]).value().Succeeded());
    // Nothing left over from the failed request may be logged during the good one.
    EXPECT_TRUE(LogTexts(mark).empty());
    EXPECT_EQ(Traced(mark).Of("http_done").at(0)["ok"], true);
}

// The reply is plain text; the test encrypts it with the right key, so decryption succeeds and
// only its content is unusable.
struct UnusableReplyCase {
    const char* name;
    std::string reply;
};

class ServerUnusableReply : public ServerTest, public ::testing::WithParamInterface<UnusableReplyCase> {};

TEST_P(ServerUnusableReply, LogsOneLineTracesAFailureAndStillHandsTheReplyToTheCaller) {
    TempDir scratch;
    const auto faulty =
        FaultKit{harness, scratch}.Replying(HTTP_OK, harness.Cipher().Encrypt(GetParam().reply));
    harness.PointAt(faulty->Port());
    Load(SHORT_LIMITS_SCENE);
    const std::size_t mark = Mark();
    int calls = 0;
    Client().Get("game_info", "", [&](const std::string&) { ++calls; });
    ASSERT_TRUE(StepUntilEnded(1, mark));
    // Unlike the transfer faults, which never reach the callback, a reply that decrypts is
    // delivered even though the trace marks it as failed.
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(LogTexts(mark), ::testing::ElementsAre("Reply is not a record-> game_info"));
    const auto done = Traced(mark).Of("http_done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["api"], "game_info");
    EXPECT_EQ(done[0]["ok"], false) << "it decrypted, but it is no reply";
}

// Deep enough to strain a parser that recurses once per bracket. The closed form is 400,000
// characters, or 533,356 once padded and in Base64, and must stay below the client's size limit to
// be parsed at all.
constexpr std::size_t DEEP_NESTING = 200'000;

// Two kinds of input: texts that do not parse, and valid JSON, such as the array, the number and
// the closed nesting, that is not an object.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerUnusableReply,
    ::testing::Values(UnusableReplyCase{"NotJson", "not json"},
                      UnusableReplyCase{"CutOffObject", R"({"success":"yes",)"},
                      UnusableReplyCase{"Array", R"(["success","yes"])"}, UnusableReplyCase{"Number", "42"},
                      UnusableReplyCase{"DeeplyNested",
                                        std::string(DEEP_NESTING, '[') + std::string(DEEP_NESTING, ']')},
                      UnusableReplyCase{"DeeplyNestedAndOpen", std::string(DEEP_NESTING, '[')}),
    CaseName());

// The cases follow a request through its stages: connecting, the handshake, waiting, the status
// and the body, with the certificate last. Each one gives a piece of its log line, which shows
// that the request failed for the intended reason.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServerFault,
    ::testing::Values(
        FaultCase{"ServerDown", [](const FaultKit&) { return std::make_unique<NothingListening>(); },
                  "Couldn't connect"},
        FaultCase{"ConnectionReset",
                  [](const FaultKit& kit) {
                      // The reset comes once part of the body has arrived, so a reply that began
                      // well must still be discarded whole.
                      return std::make_unique<RawServer>(
                          kit.harness.Cert(), net::testing::RawTlsServer::ResetAfterPartOfTheBody());
                  },
                  "reset"},
        FaultCase{"HandshakeNeverAnswered", [](const FaultKit&) { return std::make_unique<SilentServer>(); },
                  "timeout"},
        FaultCase{"ReplyStallsBeyondTheTimeout",
                  [](const FaultKit& kit) {
                      // The answer is held until the server is destroyed, so no byte of it arrives
                      // and the 2-second stall limit ends the request before the 4-second transfer
                      // limit.
                      return kit.Replying(HTTP_OK, kit.Encrypted(GOOD_REPLY),
                                          ScriptedServer::Answer::WhenReleased);
                  },
                  "too slow"},
        FaultCase{"ReplyTricklesBeyondTheTransferLimit",
                  [](const FaultKit& kit) {
                      // The 500 ms interval is well inside the 2-second stall limit, so the
                      // request lasts until the 4-second transfer limit.
                      return std::make_unique<RawServer>(
                          kit.harness.Cert(),
                          net::testing::RawTlsServer::Trickle(200, std::chrono::milliseconds(500)));
                  },
                  "timed out after"},
        FaultCase{
            "Http500",
            [](const FaultKit& kit) { return kit.Replying(HTTP_SERVER_ERROR, kit.Encrypted(GOOD_REPLY)); },
            "HTTP status 500"},
        FaultCase{"BodyNotBase64",
                  [](const FaultKit& kit) { return kit.Replying(HTTP_OK, "this is not Base64!"); },
                  "does not decrypt"},
        FaultCase{"BadPadding", [](const FaultKit& kit) { return kit.Replying(HTTP_OK, kit.BadPadding()); },
                  "does not decrypt"},
        FaultCase{"WrongKey",
                  [](const FaultKit& kit) { return kit.Replying(HTTP_OK, kit.UnderAnotherKey()); },
                  "does not decrypt"},
        FaultCase{"TenMebibyteBody",
                  [](const FaultKit& kit) { return kit.Replying(HTTP_OK, std::string(TEN_MEBIBYTES, 'A')); },
                  "larger than"},
        FaultCase{"CertificateFailsVerification",
                  [](const FaultKit& kit) { return kit.UntrustedCertificate(); }, "certificate"}),
    CaseName());

}  // namespace
}  // namespace kolibri::test
