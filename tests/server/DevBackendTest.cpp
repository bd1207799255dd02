// The development backend over real loopback HTTPS: round trips of all five apis, once-only confirmation
// under concurrency and across restarts, bad requests, certificate verification, ports and the log line.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "BackendStore.h"
#include "BackendTestClient.h"
#include "DevBackend.h"
#include "HttpsServer.h"
#include "LogText.h"
#include "RawTlsClient.h"
#include "SlowClients.h"
#include "platform/net/SelfSignedCert.h"
#include "support/TempDir.h"

namespace kolibri::devbackend {
namespace {

using test::TempDir;
using testing::BackendTestClient;
using testing::RawTlsClient;

// Starts a DevBackend with a freshly generated certificate and secrets and talks to it over TLS,
// through BackendTestClient for well-formed calls and RawTlsClient where the exact bytes or the
// state of the connection matter. Results are checked in three places: the replies, the counts in
// the backend's store and the lines caught by the log sink. Backend() has to run before Client(),
// Raw() or RequestBytes(), since these read the port of the running server. The last two tests
// construct a backend without the fixture, because they expect the constructor itself to refuse.
constexpr int CERT_DAYS = 2;

// The braces fill fields by position, so reordering a config struct changes what these values
// mean. The verification numbers 3, 45 and 10 differ from one another, which lets the round trip
// notice swapped fields.
DevBackendConfig TestConfig() {
    DevBackendConfig config;
    config.gameInfo = {false, false, "Hello", "https://example.org/get", "yes", 5, 30};
    config.ads.enabled = true;
    config.ads.units = {{"app-a", "admob", "b", "i", "r", "", true, 100, true}};
    config.verification = {3, 45, 10};
    return config;
}

class DevBackendTest : public ::testing::Test {
  protected:
    // The body runs after the members are initialised, so both paths already point into the
    // temporary folder.
    DevBackendTest() { net::SelfSignedCert::Generate({.validDays = CERT_DAYS}).WritePem(certFile, keyFile); }

    // Calling it again replaces the earlier backend, which invalidates the reference returned
    // before. The sink is installed before Start so that the first request is already captured.
    DevBackend& Backend(const std::string& statePath = ":memory:", const HttpsServerLimits& limits = {}) {
        backend.emplace(TestConfig(), secrets, certFile, keyFile, statePath, limits);
        backend->SetLogSink([this](const std::string& line) {
            // Requests are served while the test thread reads the lines, so the sink and LogLines
            // share this lock.
            const std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
        backend->Start();
        return *backend;
    }

    BackendTestClient Client(const std::string& device = "device-1") {
        return BackendTestClient(backend->Port(), certFile, secrets, device);
    }

    std::unique_ptr<RawTlsClient> Raw() { return std::make_unique<RawTlsClient>(backend->Port(), certFile); }

    // The bytes of a well-formed request for `api`, under another method if asked, with `extra` header lines.
    std::string RequestBytes(const std::string& api, const Vantor::RequestParams& params,
                             const std::string& method = "GET", const std::string& extra = "") {
        // The client is used only to build and encrypt the request; nothing is sent through it.
        // The request line needs just the path, so the origin is cut off at /api/.
        const Vantor::BackendRequest request = Client().Build(api, params);
        std::string bytes =
            method + " " + request.url.substr(request.url.find("/api/")) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (const Vantor::HttpHeader& header : request.headers)
            bytes += header.name + ": " + header.value + "\r\n";
        // Extra lines must bring their own line ends, because the blank line that closes the head
        // follows directly.
        return bytes + extra + "\r\n";
    }

    // A connection that has been served one request and is now kept alive, idle.
    std::unique_ptr<RawTlsClient> IdleConnection() {
        auto connection = Raw();
        EXPECT_TRUE(connection->Send(RequestBytes("game_info", {})));
        // Reading the status proves the request was served, so the connection is idle and not
        // merely open. EXPECT is used because ASSERT cannot return from a function that yields a
        // value.
        EXPECT_EQ(connection->ReadStatus(), 200);
        return connection;
    }

    // Returns a copy made under the lock, so a test can go through it while more lines arrive.
    std::vector<std::string> LogLines() {
        const std::lock_guard lock(logMutex);
        return logLines;
    }

    // Declared ahead of the two paths because they are initialised from it.
    TempDir dir;
    std::filesystem::path certFile = dir / "cert.pem";
    std::filesystem::path keyFile = dir / "key.pem";
    BackendSecrets secrets = GenerateBackendSecrets();
    std::mutex logMutex;
    std::vector<std::string> logLines;
    // Declared last so that it is destroyed first, while the mutex, the log lines and the folder
    // it uses still exist.
    std::optional<DevBackend> backend;
};

TEST_F(DevBackendTest, RoundTripsAllFiveApisOverHttps) {
    Backend();
    BackendTestClient client = Client();

    // Both value() calls throw on an empty optional, so a failed request or an undecodable reply
    // fails the test here.
    const Vantor::LoadData info = Vantor::DecodeLoadData(client.Call("game_info").value()).value();
    EXPECT_TRUE(info.Succeeded());
    EXPECT_EQ(info.info, "Hello");
    EXPECT_EQ(info.ad_enabled, "yes");

    const Vantor::AdData ads = Vantor::DecodeAdData(client.Call("game_ads").value()).value();
    EXPECT_TRUE(ads.Succeeded());
    ASSERT_EQ(ads.units.size(), 1u);
    EXPECT_EQ(ads.units[0].name, "admob");
    EXPECT_EQ(ads.perDay, 10);

    EXPECT_TRUE(Vantor::DecodeServerReply(client.Call("ad_req_info", {{"sus", "1"}, {"ad", "admob"}}).value())
                    ->Succeeded());
    EXPECT_EQ(backend->Store().AdRequestCount(), 1);

    // ssv_req hands out the call id that ssv_add then confirms, so the order of these two is
    // fixed.
    const Vantor::AdMgrCallResult call =
        Vantor::DecodeAdMgrCallResult(client.Call("ssv_req", {{"sp", "admob"}}).value()).value();
    ASSERT_TRUE(call.Succeeded());
    const Vantor::RequestParams confirm = {{"call", call.callid}, {"email", "jo@x.com"}};
    const Vantor::AdMgrSSVResult first =
        Vantor::DecodeAdMgrSSVResult(client.Call("ssv_add", confirm).value()).value();
    EXPECT_TRUE(first.Succeeded());
    EXPECT_EQ(first.frequency, 3);
    EXPECT_EQ(first.elapse, 45);
    // The reply gives what is left of the day: 10 allowed less the 1 just confirmed.
    EXPECT_EQ(first.perDay, 9);
    EXPECT_FALSE(Vantor::DecodeAdMgrSSVResult(client.Call("ssv_add", confirm).value())->Succeeded());
}

TEST_F(DevBackendTest, WritesOneMaskedLinePerRequestWithoutSecrets) {
    Backend();
    BackendTestClient client = Client();
    const std::string callId =
        Vantor::DecodeAdMgrCallResult(client.Call("ssv_req", {{"sp", "admob"}}).value())->callid;
    ASSERT_TRUE(client.Call("ssv_add", {{"call", callId}, {"email", "jose@x.com"}}));
    // The result is true for any HTTP answer, a 404 included; it is false only when the exchange
    // itself failed.
    ASSERT_TRUE(client.Raw().Get("/elsewhere"));

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // that leaves the rest of the line open.
    EXPECT_EQ(lines[0].rfind("GET /api/ssv_req.php 200 ssv_req yes", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find(R"("email":"***@x.com")"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "GET /elsewhere 404 -");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("jose"), std::string::npos) << line;
        EXPECT_EQ(line.find(secrets.secret), std::string::npos) << line;
    }
}

TEST_F(DevBackendTest, CutsLongClientValuesInItsLogLine) {
    Backend();
    // Long enough to need cutting in the log, yet still accepted as a device id, so the request
    // succeeds and only its log line is shortened.
    const std::string device(7000, 'd');
    ASSERT_TRUE(Client(device).Call("ssv_req", {{"sp", "admob"}}).has_value());
    ASSERT_TRUE(Client().Call("ad_req_info", {{"sus", "1"}, {"ad", std::string(1500, 'n')}}).has_value());
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" device=" + std::string(LOGGED_VALUE_LIMIT, 'd') + "...")) << lines[0];
    for (const std::string& line : lines) EXPECT_LT(line.size(), 400u) << line;
}

TEST_F(DevBackendTest, AnswersBadRequestsWithAStatusAndKeepsServing) {
    Backend();
    BackendTestClient client = Client();
    // Takes the request by value, so the good one stays intact, and changes a header only if it is
    // already present.
    const auto withHeaders = [](Vantor::BackendRequest request, const std::string& name,
                                const std::string& value) {
        for (Vantor::HttpHeader& header : request.headers) {
            if (header.name == name) {
                header.value = value;
            }
        }
        return request;
    };
    const Vantor::BackendRequest good = client.Build("ad_req_info", {{"sus", "0"}, {"ad", "admob"}});
    const std::string goodQuery = good.url.substr(good.url.find("?d="));
    // Keeps the headers of the good request, so these cases carry the right secret and app and can
    // fail only on the path or on d.
    const auto atPath = [&](const std::string& pathAndQuery) {
        Vantor::BackendRequest request = good;
        request.url = "https://127.0.0.1:" + std::to_string(backend->Port()) + pathAndQuery;
        return request;
    };
    struct Case {
        const char* name;
        Vantor::BackendRequest request;
        int status;
    };
    // In the unescaped plus case, 40 + 1 + 3 characters make 44, a whole number of base64 groups,
    // so the length is not what gives it away. A plus in a query string reads as a space unless it
    // is escaped.
    const Case cases[] = {
        {"unknown api", atPath("/api/game_cheats.php" + goodQuery), 404},
        {"outside the api path", atPath("/game_info.php"), 404},
        {"wrong secret", withHeaders(good, "secret", "wrong"), 403},
        {"other app", withHeaders(good, "app", "Other"), 403},
        {"missing d", atPath("/api/ad_req_info.php"), 400},
        {"empty d", atPath("/api/ad_req_info.php?d="), 400},
        {"d not base64", atPath("/api/ad_req_info.php?d=%%%25zz"), 400},
        {"d with unescaped plus", atPath("/api/ad_req_info.php?d=" + std::string(40, 'A') + "+AAA"), 400},
        {"d truncated", atPath("/api/ad_req_info.php" + goodQuery.substr(0, goodQuery.size() - 6)), 400},
    };
    for (const Case& c : cases) {
        const httplib::Result result = client.Send(c.request);
        ASSERT_TRUE(result) << c.name << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.status) << c.name;
    }
    // Most cases aim at ad_req_info, which records a report when it runs, so a count of 0 shows
    // that the refusals came before that step.
    EXPECT_EQ(backend->Store().AdRequestCount(), 0);
    const httplib::Result post = client.Raw().Post("/api/game_info.php", "", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_GE(post->status, 400);

    const httplib::Result after = client.Send(good);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    // One line for each case, plus the POST and the final good request: refused requests are
    // logged too.
    EXPECT_EQ(LogLines().size(), std::size(cases) + 2);
}

TEST_F(DevBackendTest, ConcurrentConfirmationsOfOneCallIdPayOnce) {
    Backend();
    const std::string callId =
        Vantor::DecodeAdMgrCallResult(Client().Call("ssv_req", {{"sp", "admob"}}).value())->callid;
    constexpr int CLIENTS = 8;
    std::atomic<int> yes = 0;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < CLIENTS; ++i) {
        threads.emplace_back([&] {
            // A client per thread gives each confirmation its own connection, so the requests can
            // overlap in the server.
            BackendTestClient client = Client();
            const std::optional<std::string> reply =
                client.Call("ssv_add", {{"call", callId}, {"email", ""}});
            if (reply) {
                ++answered;
                yes += Vantor::DecodeAdMgrSSVResult(*reply)->Succeeded() ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Replies are counted apart from successes; otherwise a request that got no answer would pass
    // for a proper refusal.
    EXPECT_EQ(answered, CLIENTS);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(backend->Store().ConfirmedCount(), 1);
}

TEST_F(DevBackendTest, KeepsConfirmedCallsAcrossARestartWithTheSameStateFile) {
    const std::string state = (dir / "state.sqlite").string();
    Backend(state);
    const std::string callId =
        Vantor::DecodeAdMgrCallResult(Client().Call("ssv_req", {{"sp", "admob"}}).value())->callid;
    ASSERT_TRUE(
        Vantor::DecodeAdMgrSSVResult(Client().Call("ssv_add", {{"call", callId}, {"email", ""}}).value())
            ->Succeeded());
    // Destroys the first backend before the second opens the same file, so the confirmation can
    // only come from what was stored there.
    backend.reset();

    Backend(state);
    const Vantor::AdMgrSSVResult again =
        Vantor::DecodeAdMgrSSVResult(Client().Call("ssv_add", {{"call", callId}, {"email", ""}}).value())
            .value();
    EXPECT_FALSE(again.Succeeded());
    // 10 less the one confirmed before the restart: the day's tally survives as well, and the
    // refused repeat does not use up another.
    EXPECT_EQ(again.perDay, 9);
}

TEST_F(DevBackendTest, ClientsThatDoNotTrustTheCertificateCannotConnect) {
    Backend();
    const std::filesystem::path otherCert = dir / "other-cert.pem";
    // Made in the same way as the server's own certificate, so the only thing wrong with it is
    // that it is a different one.
    net::SelfSignedCert::Generate({.validDays = CERT_DAYS}).WritePem(otherCert, dir / "other-key.pem");
    BackendTestClient stranger(backend->Port(), otherCert, secrets);
    const httplib::Result result = stranger.Send(stranger.Build("game_info"));
    EXPECT_FALSE(result);
    // Pins down the cause, since a server that was simply down would also give a false result.
    EXPECT_EQ(result.error(), httplib::Error::SSLServerVerification);
    EXPECT_TRUE(Client().Call("game_info").has_value());
}

TEST_F(DevBackendTest, PicksDistinctFreePortsAndRefusesABusyOne) {
    DevBackend& first = Backend();
    DevBackend second(TestConfig(), secrets, certFile, keyFile, ":memory:");
    second.SetLogSink([](const std::string&) {});
    try {
        (void)second.Start(first.Port());
        ADD_FAILURE() << "started on a busy port";
    } catch (const DevBackendError& error) {
        EXPECT_NE(std::string(error.what()).find("in use"), std::string::npos) << error.what();
    }
    // The same object is started again after the failed attempt, so a busy port must leave it
    // usable. A further Start while it runs returns the port already in use.
    const std::uint16_t port = second.Start();
    EXPECT_NE(port, first.Port());
    EXPECT_EQ(second.Start(), port);
    EXPECT_TRUE(BackendTestClient(port, certFile, secrets).Call("game_info").has_value());
}

TEST_F(DevBackendTest, StopEndsServingAndMayBeRepeated) {
    Backend();
    BackendTestClient client = Client();
    ASSERT_TRUE(client.Call("game_info").has_value());
    backend->Stop();
    backend->Stop();
    // The port is still readable after Stop. A new client is used so that the failure means no
    // connection is accepted, not merely that a kept-alive one was closed.
    EXPECT_FALSE(BackendTestClient(backend->Port(), certFile, secrets).Send(client.Build("game_info")));
}

TEST_F(DevBackendTest, RefusesOtherMethodsAndOversizedRequestsWithoutRunningAHandler) {
    Backend();
    // ssv_req is chosen because running it stores a call, which makes a handler that ran by
    // mistake visible in the issued count.
    const Vantor::RequestParams issue = {{"sp", "admob"}};
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    std::string manyHeaders;
    // The forty lines come to only 630 bytes, so it is the number of fields and not their size
    // that is refused.
    for (int i = 0; i < 40; ++i) manyHeaders += "x-filler-" + std::to_string(i) + ": 1\r\n";
    // The endless line keeps just the request line, up to and including its line end, and then
    // adds 16 KB with no line end at all.
    const Case cases[] = {
        {"HEAD", RequestBytes("ssv_req", issue, "HEAD"), 405},
        {"POST", RequestBytes("ssv_req", issue, "POST", "Content-Length: 4\r\n") + "body", 405},
        // The announced body is never sent: the refusal must not wait for it.
        {"announced 300 MB body", RequestBytes("ssv_req", issue, "GET", "Content-Length: 314572800\r\n"),
         413},
        {"too many header fields", RequestBytes("ssv_req", issue, "GET", manyHeaders), 431},
        // A head that never ends: refused once it passes the limit.
        {"endless header line",
         RequestBytes("ssv_req", issue).substr(0, RequestBytes("ssv_req", issue).find("\r\n") + 2) +
             "x-long: " + std::string(16 * 1024, 'h'),
         431},
    };
    for (const Case& c : cases) {
        const auto connection = Raw();
        ASSERT_TRUE(connection->Connected()) << c.name;
        // The result is ignored on purpose: the server may answer and close before it has taken
        // all the bytes, and the status is what counts.
        connection->Send(c.bytes);
        EXPECT_EQ(connection->ReadStatus(), c.status) << c.name;
        // After a refusal the rest of the request may be unread. On a connection left open, those
        // bytes would be taken for the next request.
        EXPECT_TRUE(connection->ClosedByServer()) << c.name;
    }
    EXPECT_EQ(backend->Store().IssuedCallCount(), 0);
    EXPECT_EQ(LogLines().front(), "HEAD /api/ssv_req.php 405 -");

    // The control case: the same call as a plain GET is served and stores one call, so the 0 above
    // is due to the refusals.
    const auto connection = Raw();
    connection->Send(RequestBytes("ssv_req", issue));
    EXPECT_EQ(connection->ReadStatus(), 200);
    EXPECT_EQ(backend->Store().IssuedCallCount(), 1);
}

TEST_F(DevBackendTest, IdleKeptAliveConnectionsNeverHoldBackARequest) {
    Backend();
    constexpr int IDLE = 30;
    std::vector<std::unique_ptr<RawTlsClient>> idle;
    // The vector keeps the connections alive; dropping one would close it and free its place.
    for (int i = 0; i < IDLE; ++i) idle.push_back(IdleConnection());

    // Answered while every idle connection is still open: it waited for none of them.
    EXPECT_TRUE(Client().Call("game_info").has_value());
    for (const auto& connection : idle) EXPECT_TRUE(connection->OpenAndQuiet());
}

TEST_F(DevBackendTest, AtTheConnectionLimitTheLongestIdleConnectionMakesRoom) {
    Backend();
    std::vector<std::unique_ptr<RawTlsClient>> idle;
    // Backend() was given default limits, so the same default tells how many connections fill
    // every slot.
    for (std::size_t i = 0; i < HttpsServerLimits{}.maxConnections; ++i) idle.push_back(IdleConnection());

    EXPECT_TRUE(Client().Call("game_info").has_value());
    EXPECT_TRUE(idle.front()->ClosedByServer());
    // Only the first connection, idle the longest, may go. Checking all the others shows that no
    // more were closed than the one place needed.
    for (std::size_t i = 1; i < idle.size(); ++i) EXPECT_TRUE(idle[i]->OpenAndQuiet()) << i;
}

TEST_F(DevBackendTest, SlowClientsInEverySlotAndABurstBeyondThemStillLeaveEveryCallAnswered) {
    using namespace std::chrono_literals;
    HttpsServerLimits limits;
    // Long enough that no caller's own handshake counts as slow on a loaded machine.
    limits.evictAfter = 500ms;
    limits.request = 2s;
    Backend(":memory:", limits);
    // Held in a named variable so that the slow clients stay connected until the callers are done;
    // a temporary would be gone at the end of the statement.
    const testing::SlowClients slow(backend->Port(), certFile, limits.maxConnections, 100ms);
    // If any slot were still free, callers could be served through it and the test would prove
    // nothing.
    ASSERT_EQ(slow.Started(), limits.maxConnections);
    constexpr int CALLERS = 96;
    std::atomic<int> answered = 0;
    std::vector<std::thread> callers;
    for (int i = 0; i < CALLERS; ++i) {
        // Every caller opens a connection of its own, so 96 of them compete for places that are
        // already taken.
        callers.emplace_back([&] { answered += Client().Call("game_info").has_value() ? 1 : 0; });
    }
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(answered, CALLERS);
}

TEST_F(DevBackendTest, CreatesItsStateFileOwnerOnlyAndNarrowsOneOthersCouldRead) {
    namespace fs = std::filesystem;
    const fs::path fresh = dir / "fresh.sqlite";
    const fs::path open = dir / "open.sqlite";
    std::ofstream(open).close();
    // Sets the mode outright, so the starting point does not depend on the umask of whoever runs
    // the tests.
    fs::permissions(open, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    for (const fs::path& state : {fresh, open}) {
        Backend(state.string());
        // Issues a call so that the backend has written to its state before the permissions are
        // read.
        ASSERT_TRUE(Client().Call("ssv_req", {{"sp", "admob"}}).has_value());
        backend.reset();
        EXPECT_EQ(fs::status(state).permissions(), fs::perms::owner_read | fs::perms::owner_write) << state;
    }
}

TEST_F(DevBackendTest, RefusesAPrivateKeyOtherUsersCanRead) {
    // Adds to the existing bits, so the owner can still read the key and the refusal has to come
    // from the access of others.
    std::filesystem::permissions(keyFile,
                                 std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    try {
        DevBackend refused(TestConfig(), secrets, certFile, keyFile, ":memory:");
        ADD_FAILURE() << "started with an open key file";
    } catch (const DevBackendError& error) {
        // The message must contain the complete command that repairs the file, path included, so
        // that it can be copied.
        EXPECT_NE(std::string(error.what()).find("chmod 600 " + keyFile.string()), std::string::npos)
            << error.what();
    }
}

TEST(DevBackendSetupTest, NamesAStateFileThatIsNoDatabaseOrAFolderAndSaysWhatIsWrong) {
    const TempDir dir;
    net::SelfSignedCert::Generate({.validDays = CERT_DAYS}).WritePem(dir / "cert.pem", dir / "key.pem");
    const std::filesystem::path junk = dir / "dev-backend.db";
    // The content matters: an empty file is accepted as new state, as the permissions test above
    // shows, so this one is filled with bytes that are no database.
    std::ofstream(junk) << std::string(4096, 'j');
    const std::filesystem::path folder = dir / "folder.db";
    std::filesystem::create_directory(folder);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {junk, "not a database"}, {folder, "is a folder where a file should be"}};
    for (const auto& [state, words] : cases) {
        try {
            DevBackend refused(DevBackendConfig{}, GenerateBackendSecrets(), dir / "cert.pem",
                               dir / "key.pem", state.string());
            ADD_FAILURE() << "opened " << state;
        } catch (const std::exception& error) {
            // Both the path and the cause must appear, since either alone would leave the reader
            // guessing which file to mend or why.
            EXPECT_NE(std::string(error.what()).find(state.string()), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(words), std::string::npos) << error.what();
        }
    }
}

TEST(DevBackendSetupTest, RefusesAMissingCertificate) {
    const TempDir dir;
    // The constructor has to throw, so a missing certificate is found before Start is ever called.
    EXPECT_THROW(DevBackend(DevBackendConfig{}, GenerateBackendSecrets(), dir / "none.pem", dir / "none.key",
                            ":memory:"),
                 DevBackendError);
}

}  // namespace
}  // namespace kolibri::devbackend
