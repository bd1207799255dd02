// The development backend's HTTPS listener on loopback with a handler that records what reaches it: which
// requests are refused and how, pipelining and keep-alive, the whole-request deadline, and that slow or
// numerous clients can neither starve a new one nor get reset. Deadlines are short here so each case stays
// well under a second of waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "HttpsServer.h"
#include "RawTlsClient.h"
#include "SlowClients.h"
#include "platform/net/SelfSignedCert.h"
#include "support/TempDir.h"

namespace kolibri::devbackend {
namespace {

using test::TempDir;
using testing::RawTlsClient;
using namespace std::chrono_literals;

// A complete request of 44 bytes with no body and no Connection header, so an HTTP/1.1 connection
// stays open after its answer. The tests join it to other bytes to build pipelines.
constexpr const char* GET_INFO = "GET /api/game_info.php HTTP/1.1\r\nHost: h\r\n\r\n";

// The values are picked so that one limit trips at a time. A target of 201 characters passes
// targetBytes at 128, yet its whole head is 218 bytes and stays under headBytes at 256, so the
// refusal is 414 and not 431. Changing one limit can shift which status a case gets.
// maxConnections keeps its default.
HttpsServerLimits SmallLimits() {
    HttpsServerLimits limits;
    limits.headBytes = 256;
    limits.targetBytes = 128;
    limits.headerCount = 4;
    limits.bodyBytes = 16;
    limits.requestsPerConnection = 3;
    limits.idle = 2s;
    limits.request = 400ms;
    limits.evictAfter = 100ms;
    limits.linger = 200ms;
    return limits;
}

// A server on its own thread whose handler answers "ok" and records each request's method and target.
class Served {
  public:
    // The certificate and key must be on disk before the server is constructed from their paths,
    // which is why the server is an optional filled in here and not in an initializer.
    explicit Served(const HttpsServerLimits& limits = SmallLimits()) {
        net::SelfSignedCert::Generate({.validDays = 2}).WritePem(certFile, keyFile);
        server.emplace(
            certFile, keyFile, limits,
            [this](const HttpRequest& request) {
                // Requests are handled while Run() is working on the server thread and the test
                // thread reads the lists, so both callbacks and both getters take the same mutex.
                const std::lock_guard lock(mutex);
                handled.push_back(request.method + " " + request.target);
                return HttpResponse{200, "ok", "fine"};
            },
            [this](const HttpRequest&, const HttpResponse& response) {
                // This callback gets the responses to refused requests too, which the handler
                // above does not see. Comparing the two lists tells a refusal from a handled
                // request.
                const std::lock_guard lock(mutex);
                statuses.push_back(response.status);
            });
        // Port 0 lets the system choose a free port. Binding before the thread starts means the
        // port is known and clients can connect once the constructor returns.
        port = server->Bind("127.0.0.1", 0);
        thread = std::thread([this] { server->Run(); });
    }
    ~Served() {
        // Stop() has to come first, because join() waits for Run() to return. Both happen before
        // the members go away, since the thread and the callbacks use them through this.
        server->Stop();
        thread.join();
    }
    // The callbacks and the thread hold this, so a copy would leave them pointing at the first
    // object.
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    std::unique_ptr<RawTlsClient> Connect() { return std::make_unique<RawTlsClient>(port, certFile); }
    const std::filesystem::path& CertFile() const { return certFile; }

    // Sends the bytes in pieces of `piece` on a new connection and reads every response until it closes.
    std::vector<std::string> Exchange(std::string_view bytes, std::size_t piece = std::string::npos) {
        // With the default piece the first substr takes all the bytes, and adding npos to 0 ends
        // the loop. With piece 1 there is one Send per byte. Send results are ignored because the
        // server may refuse and close before the last piece is out. An empty response ends the
        // reading, so the exchange lasts until the connection closes, at the latest by a deadline
        // of the server.
        const auto client = Connect();
        for (std::size_t at = 0; at < bytes.size(); at += piece) client->Send(bytes.substr(at, piece));
        std::vector<std::string> responses;
        for (std::string r = client->ReadResponse(); !r.empty(); r = client->ReadResponse()) {
            responses.push_back(r);
        }
        return responses;
    }

    std::vector<std::string> Handled() {
        const std::lock_guard lock(mutex);
        return handled;
    }
    std::vector<int> Statuses() {
        const std::lock_guard lock(mutex);
        return statuses;
    }

  private:
    // Order matters: the two paths are built from dir, and destruction runs backwards, so the
    // server goes before the mutex and lists its callbacks use, and the folder goes last.
    TempDir dir;
    std::filesystem::path certFile = dir / "cert.pem";
    std::filesystem::path keyFile = dir / "key.pem";
    std::mutex mutex;
    std::vector<std::string> handled;
    std::vector<int> statuses;
    std::optional<HttpsServer> server;
    std::thread thread;

  public:
    std::uint16_t port = 0;
};

int StatusOf(const std::string& response) {
    // "HTTP/1.1 405 ..." has its three digits at offset 9, after the nine characters of the
    // version and space. A response too short to hold them gives 0, which matches no expected
    // status.
    return response.size() > 12 ? std::stoi(response.substr(9, 3)) : 0;
}

TEST(HttpsServerTest, RefusesEveryMalformedOrOversizedRequestWithoutRunningTheHandlerAndCloses) {
    // 300 bytes alone exceed the head limit of 256, whether or not a blank line follows.
    const std::string filler(300, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    // The length cases separate two answers: 300000000 is a valid number above the 16 byte limit
    // and gets 413, while one too big for 64 bits, a negative one or two different ones get 400.
    // Chunked alone is 413, but together with a length the framing is ambiguous and it is 400.
    const Case cases[] = {
        {"head", "HEAD /api/ssv_req.php HTTP/1.1\r\n\r\n", 405},
        {"post", "POST /api/game_info.php HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 405},
        {"lower-case get", "get /api/game_info.php HTTP/1.1\r\n\r\n", 405},
        {"announced body too large", "GET / HTTP/1.1\r\nContent-Length: 300000000\r\n\r\n", 413},
        {"chunked body", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"absurd length", "GET / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
        {"length and chunked", "GET / HTTP/1.1\r\nContent-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n",
         400},
        {"two lengths", "GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"length not a number", "GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"too many headers", "GET / HTTP/1.1\r\na: 1\r\nb: 2\r\nc: 3\r\nd: 4\r\ne: 5\r\n\r\n", 431},
        {"head too large", "GET / HTTP/1.1\r\nx: " + filler + "\r\n\r\n", 431},
        {"head never ends", "GET / HTTP/1.1\r\nx: " + filler, 431},
        {"target too long", "GET /" + std::string(200, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"space before colon", "GET / HTTP/1.1\r\na : 1\r\n\r\n", 400},
        {"control character", std::string("GET / HTTP/1.1\r\na: 1\x01\r\n\r\n"), 400},
        // Bare line feeds are answered at once, not left waiting for a CRLF that never comes.
        {"bare line feeds", "GET / HTTP/1.1\nHost: h\n\n", 400},
        {"bare line feed in a field", "GET / HTTP/1.1\r\nHost: h\n\r\n", 400},
        {"absolute target", "GET https://h/ HTTP/1.1\r\n\r\n", 400},
        {"extra space", "GET  / HTTP/1.1\r\n\r\n", 400},
        {"http 2", "GET / HTTP/2.0\r\n\r\n", 400},
        {"not http", "GET / FTP/1.1\r\n\r\n", 400},
    };
    // One server takes all the cases, so a refusal must not disturb the connections after it, and
    // the totals below cover the whole table.
    Served served;
    for (const Case& c : cases) {
        // Whatever follows the refused request on the same connection reaches no handler either.
        const std::vector<std::string> responses = served.Exchange(c.bytes + GET_INFO);
        // Exactly one response shows that the valid request appended to the bytes was not
        // answered.
        ASSERT_EQ(responses.size(), 1u) << c.name;
        EXPECT_EQ(StatusOf(responses[0]), c.status) << c.name;
        EXPECT_NE(responses[0].find("Connection: close\r\n"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(served.Handled().empty());
    // Counted before the DELETE below, which adds one more status.
    EXPECT_EQ(served.Statuses().size(), std::size(cases));
    // A 405 must also name the method that is allowed.
    EXPECT_NE(served.Exchange("DELETE / HTTP/1.1\r\n\r\n").at(0).find("\r\nAllow: GET\r\n"),
              std::string::npos);
}

// A bad line end that arrives in a later read than the bytes before it is answered as soon as it is seen,
// not left waiting until the request's deadline closes the connection unanswered.
TEST(HttpsServerTest, ABadLineEndSplitAcrossReadsIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
    };
    // A carriage return at the end of a read is still legal, since its line feed may follow; only
    // the next byte decides. The last case is first served normally and then refused, so its final
    // status is the one compared.
    const Case cases[] = {
        {"carriage return, then another byte", {"GET / HTTP/1.1\r", "Host: h\r\n\r\n"}},
        {"carriage return in a field, then another byte", {"GET / HTTP/1.1\r\nHost: h\r", "x\r\n\r\n"}},
        {"line feed alone", {"GET / HTTP/1.1", "\nHost: h\n\n"}},
        {"line feed alone in a field", {"GET / HTTP/1.1\r\nHost: h", "\nx: 1\r\n\r\n"}},
        {"second request of a connection", {std::string(GET_INFO) + "GET / HTTP/1.1\r", "Host: h\r\n\r\n"}},
    };
    Served served;
    for (const Case& c : cases) {
        const auto client = served.Connect();
        for (const std::string& piece : c.pieces) {
            // Two pieces with their pauses take about 60 ms, far below the request deadline of 400
            // ms, so a 400 here comes from the parser and a missing answer means the server
            // waited.
            ASSERT_TRUE(client->Send(piece)) << c.name;
            std::this_thread::sleep_for(30ms);  // each piece its own read
        }
        std::vector<int> statuses;
        for (std::string r = client->ReadResponse(); !r.empty(); r = client->ReadResponse())
            statuses.push_back(StatusOf(r));
        ASSERT_FALSE(statuses.empty()) << c.name << ": closed unanswered";
        EXPECT_EQ(statuses.back(), 400) << c.name;
    }
    // The one handled request is the valid first half of the last case.
    EXPECT_EQ(served.Handled(), std::vector<std::string>{"GET /api/game_info.php"});
}

TEST(HttpsServerTest, ServesPipelinedAndByteByByteRequestsAlikeAndDropsASmallBody) {
    // A TLS record a byte takes long on a loaded machine: this case is about parsing, not deadlines.
    HttpsServerLimits limits = SmallLimits();
    // The byte by byte run below makes 152 separate sends, which must all fit in the deadlines.
    limits.request = 10s;
    Served served(limits);
    // The three body bytes must be consumed although the handler does not use them. Left in the
    // buffer, they would turn the next request line into "abcGET /y".
    const std::string requests = std::string(GET_INFO) +
                                 "GET /x?d=1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" +
                                 "GET /y HTTP/1.0\r\n\r\n" + GET_INFO;
    const std::vector<std::string> whole = served.Exchange(requests);
    // HTTP/1.0 without keep-alive ends the connection after its answer.
    ASSERT_EQ(whole.size(), 3u);
    // The exact text also shows that a connection kept open gets no Connection header.
    EXPECT_EQ(whole[0], "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok");
    EXPECT_NE(whole[2].find("Connection: close"), std::string::npos);
    // Checked before the second exchange, which adds its own three requests to the list.
    EXPECT_EQ(served.Handled(), (std::vector<std::string>{"GET /api/game_info.php", "GET /x?d=1", "GET /y"}));
    EXPECT_EQ(served.Exchange(requests, 1), whole);
}

TEST(HttpsServerTest, ClosesWhenAskedAndAfterTheLastRequestOfAConnection) {
    Served served;
    // With both options in one header, close wins, and the request pipelined behind it gets no
    // answer.
    const std::vector<std::string> asked =
        served.Exchange("GET / HTTP/1.1\r\nConnection: keep-alive, close\r\n\r\n" + std::string(GET_INFO));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Connection: close"), std::string::npos);

    // Four requests against a limit of three: the fourth is dropped, and the third answer
    // announces the close so that a client knows not to send more.
    const std::vector<std::string> many =
        served.Exchange(std::string(GET_INFO) + GET_INFO + GET_INFO + GET_INFO);
    ASSERT_EQ(many.size(), SmallLimits().requestsPerConnection);
    EXPECT_NE(many.back().find("Connection: close"), std::string::npos);
    EXPECT_EQ(many.front().find("Connection: close"), std::string::npos);
}

TEST(HttpsServerTest, ARequestThatKeepsDrippingPastItsDeadlineIsClosedUnanswered) {
    Served served;
    const auto client = served.Connect();
    // The second request arrives with the first; its answer must not restart the second one's clock.
    ASSERT_TRUE(client->Send(std::string(GET_INFO) + "GET /late HTTP/1.1\r\n"));
    EXPECT_EQ(client->ReadStatus(), 200);
    bool open = true;
    // 40 rounds of 50 ms give up to 2 s, five times the deadline. A send can still succeed just
    // after the server has closed, so the loop may run a little past that moment.
    for (int i = 0; i < 40 && open; ++i) {
        std::this_thread::sleep_for(50ms);
        open = client->Send("x-drip: 1\r\n");
    }
    // The blank line would complete the late request. If the server were still reading, the
    // handler would record it and the last check would fail.
    client->Send("\r\n");
    EXPECT_TRUE(client->ClosedByServer());
    EXPECT_EQ(served.Handled(), std::vector<std::string>{"GET /api/game_info.php"});
}

// Each wait has its deadline, even with free slots left: a client that stops sending is closed, never kept.
TEST(HttpsServerTest, AClientThatStopsSendingIsClosedAtTheDeadlineOfWhatItWasDoing) {
    HttpsServerLimits limits = SmallLimits();
    // Shortened from 2 s, since this test waits for connections to run out. The clients come one
    // after another, so no shortage of slots can be the cause of a close.
    limits.idle = 300ms;
    Served served(limits);
    const auto partial = served.Connect();
    ASSERT_TRUE(partial->Send("GET / HTTP/1.1\r\nHost: h\r\n"));
    EXPECT_TRUE(partial->ClosedByServer()) << "a request head that stopped half way";
    const auto idle = served.Connect();
    ASSERT_TRUE(idle->Send(GET_INFO));
    EXPECT_EQ(idle->ReadStatus(), 200);
    EXPECT_TRUE(idle->ClosedByServer()) << "a kept-alive connection with no next request";
    const auto silent = served.Connect();
    EXPECT_TRUE(silent->ClosedByServer()) << "a connection that never sends its first request";
    EXPECT_EQ(served.Handled(), std::vector<std::string>{"GET /api/game_info.php"});
}

TEST(HttpsServerTest, ClientsHoldingPartialRequestsInEverySlotGiveWayToNewOnes) {
    HttpsServerLimits limits = SmallLimits();
    // Set out of reach, so that no slot is freed because a connection used up its requests.
    limits.requestsPerConnection = 100000;
    Served served(limits);
    const testing::SlowClients drippers(served.port, served.CertFile(), limits.maxConnections, 50ms);
    // Longer than evictAfter at 100 ms, so the slow connections are old enough to be closed in
    // favour of a new one.
    std::this_thread::sleep_for(200ms);
    constexpr int NEWCOMERS = 16;
    int answered = 0;
    for (int i = 0; i < NEWCOMERS; ++i) {
        // The newcomers come one at a time and ask for a close, so each gives back the slot it
        // won.
        const std::vector<std::string> responses =
            served.Exchange("GET /new HTTP/1.1\r\nConnection: close\r\n\r\n");
        answered += responses.size() == 1 && StatusOf(responses[0]) == 200 ? 1 : 0;
    }
    EXPECT_EQ(answered, NEWCOMERS);
}

TEST(HttpsServerTest, IdleConnectionsMakeRoomLongestIdleFirst) {
    Served served;
    std::vector<std::unique_ptr<RawTlsClient>> idle;
    // SmallLimits leaves maxConnections alone, so the default is the number of slots here. Reading
    // the answer before opening the next connection makes them idle in index order, with the first
    // one idle longest.
    for (std::size_t i = 0; i < HttpsServerLimits{}.maxConnections; ++i) {
        idle.push_back(served.Connect());
        idle.back()->Send(GET_INFO);
        EXPECT_EQ(idle.back()->ReadStatus(), 200);
    }
    EXPECT_EQ(served.Exchange("GET / HTTP/1.1\r\nConnection: close\r\n\r\n").size(), 1u);
    EXPECT_TRUE(idle.front()->ClosedByServer());
    // One newcomer needs one slot, so the others must survive. They have to be checked within the
    // idle limit of 2 s, after which the server would close them anyway.
    for (std::size_t i = 1; i < idle.size(); ++i) EXPECT_TRUE(idle[i]->OpenAndQuiet()) << i;
}

TEST(HttpsServerTest, ANewcomerWaitsRatherThanCloseConnectionsThatHaveJustArrived) {
    HttpsServerLimits limits = SmallLimits();
    // No connection gets that old during the test, so a slot is freed when a client finishes and
    // not by eviction.
    limits.evictAfter = 30s;
    Served served(limits);
    std::vector<std::unique_ptr<RawTlsClient>> fresh;
    for (std::size_t i = 0; i < limits.maxConnections; ++i) fresh.push_back(served.Connect());
    std::atomic<int> newcomer = 0;
    // Runs on its own thread because the newcomer can block until a slot is free, and the slots
    // are freed by the loop below. A failed connect or send leaves newcomer at 0.
    std::thread late([&] {
        const auto client = served.Connect();
        if (client->Connected() && client->Send(GET_INFO)) newcomer = client->ReadStatus();
    });
    int answered = 0;
    for (const auto& client : fresh) {
        // The close option makes the server give up the slot after the answer, which lets the
        // waiting newcomer in.
        answered +=
            client->Send("GET / HTTP/1.1\r\nConnection: close\r\n\r\n") && client->ReadStatus() == 200;
    }
    // Joined before newcomer is checked, and before the objects the thread refers to are
    // destroyed.
    late.join();
    EXPECT_EQ(answered, static_cast<int>(limits.maxConnections));
    EXPECT_EQ(newcomer, 200);
}

TEST(HttpsServerTest, ABurstBeyondTheSlotsQueuesAndIsAnsweredWithoutAReset) {
    HttpsServerLimits limits = SmallLimits();
    // Every client here is honest, however long its handshake takes on a loaded machine.
    limits.evictAfter = 30s;
    Served served(limits);
    constexpr int BURST = 160;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < BURST; ++i) {
        // Each thread owns its client and drops it on return, which ends the connection and frees
        // the slot for one still queued. Results go into an atomic counter and are checked after
        // the joins.
        threads.emplace_back([&] {
            const auto client = served.Connect();
            if (client->Connected() && client->Send(GET_INFO))
                answered += client->ReadStatus() == 200 ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(answered, BURST);
}

}  // namespace
}  // namespace kolibri::devbackend
