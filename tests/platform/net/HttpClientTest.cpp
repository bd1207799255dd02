// HttpClient against real HTTPS servers on loopback: the normal path, many transfers at
// once, and each transport fault, after which the same client must still work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/AwaitTransfer.h"
#include "platform/net/Gate.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackHttpsServer.h"
#include "platform/net/RawTlsServer.h"
#include "platform/net/TestCa.h"
#include "platform/net/TestCertificates.h"

namespace kolibri::net {
namespace {

using testing::Await;
using testing::Gate;
using ::testing::HasSubstr;
using testing::LoopbackHttpsServer;
using ::testing::Not;
using testing::RawTlsServer;
using testing::TestCertificates;

// 10485760 bytes, well above the client's default body limit of 4194304 that the fault cases
// expect, so both large routes must be refused.
constexpr std::size_t LARGE_BODY_BYTES = 10 * 1024 * 1024;
// A large body goes out in pieces of 65536 bytes, 160 of them for 10 MiB, so the client can stop
// it partway.
constexpr std::size_t SERVER_CHUNK_BYTES = 64 * 1024;
// Used both for the number of requests sent and for the number the rendezvous waits for. If they
// differed, the handlers would wait in vain or let go too early.
constexpr int PARALLEL_TRANSFERS = 16;
// Time-outs short enough for the fault cases, long enough for a loaded machine.
constexpr long SHORT_TIMEOUT_SECONDS = 2;
// Longer than the stall limit, so that the trickle below can only end on the transfer limit.
constexpr long SHORT_TRANSFER_SECONDS = 4;
// At one byte per interval, 200 bytes take about 100 seconds, far beyond the 4 second transfer
// limit, so the reply cannot end by itself before the client gives up.
constexpr std::chrono::milliseconds TRICKLE_INTERVAL{500};
constexpr std::size_t TRICKLE_BYTES = 200;

// Holds each request to /together until all parallel requests have arrived.
class Rendezvous {
  public:
    // The count must equal the number of requests that the test sends to /together.
    explicit Rendezvous(int expected) : expected_(expected) {}
    // Returns true once the expected number has arrived and false after 30 seconds. The count is
    // never reset, so one object serves one meeting; later arrivals pass at once.
    bool ArriveAndWait() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        // Wakes the handlers already waiting so that they check the count again. The last one to
        // arrive finds the condition true and does not wait at all.
        allHere_.notify_all();
        // The wait releases the mutex, which lets the other handlers come in and count themselves.
        // Thirty seconds is half of AWAIT_BOUND, so the handlers give up before the test's poll
        // loop does.
        return allHere_.wait_for(lock, std::chrono::seconds(30), [this] { return arrived_ >= expected_; });
    }

  private:
    const int expected_;
    int arrived_ = 0;
    // Guards arrived_, which the server's handler threads change concurrently.
    std::mutex mutex_;
    std::condition_variable allHere_;
};

// Sends the given number of bytes, either with a Content-Length or chunked. The two framings
// matter because only the first tells the client the size in advance.
void ServeBytes(httplib::Response& response, std::size_t bytes, bool chunked) {
    // The providers run after this function has returned, so they must own the data. The shared
    // pointer also means that copying a lambda does not copy 64 KiB.
    const auto chunk = std::make_shared<const std::string>(SERVER_CHUNK_BYTES, 'z');
    const auto provide = [chunk, bytes](std::size_t offset, httplib::DataSink& sink) {
        // The last piece is cut to what is left: for 1001 bytes at offset 0 it is min(65536, 1001)
        // = 1001. The subtraction is unsigned, so offset must not exceed bytes.
        const std::size_t length = std::min(chunk->size(), bytes - offset);
        // A failed write, for instance after the client has hung up, returns false and so ends the
        // provider.
        return sink.write(chunk->data(), length);
    };
    if (chunked) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [provide, bytes](std::size_t offset, httplib::DataSink& sink) {
                                                  // A chunked reply has no length to stop at, so the
                                                  // provider itself must announce the end. The test
                                                  // comes before provide() so that nothing is written
                                                  // once all bytes are out.
                                                  if (offset >= bytes) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  return provide(offset, sink);
                                              });
    } else {
        // Here the server knows the total and stops asking once it is sent, so no call to done()
        // is needed. The length it passes in is ignored because provide() works it out from bytes.
        response.set_content_provider(bytes, "application/octet-stream",
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return provide(offset, sink);
                                      });
    }
}

// 307200 bytes, above the limit of 65536 for reply headers that the fault cases expect.
constexpr std::size_t HUGE_HEADER_BYTES = 300 * 1024;

// Builds the routes shared by the fixture's servers. Gate and rendezvous are captured by reference
// and must outlive any server that uses the result.
LoopbackHttpsServer::Routes StandardRoutes(Gate& gate, Rendezvous& rendezvous) {
    return [&gate, &rendezvous](httplib::Server& server) {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("fine", "text/plain");
        });
        server.Get("/slow", [&gate](const httplib::Request&, httplib::Response& response) {
            // The result is ignored: the reply goes out when the gate opens or when its 60 second
            // bound has passed.
            gate.Wait();
            response.set_content("late", "text/plain");
        });
        server.Get("/status/500", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("broken", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            // Sends status 302. The target answers 200 with a body, so a client that followed the
            // redirect would be seen to succeed.
            response.set_redirect("/ok");
        });
        server.Get("/large-known", [](const httplib::Request&, httplib::Response& response) {
            ServeBytes(response, LARGE_BODY_BYTES, false);
        });
        server.Get("/large-chunked", [](const httplib::Request&, httplib::Response& response) {
            ServeBytes(response, LARGE_BODY_BYTES, true);
        });
        // Size and framing come from the query, so one route serves all body limit cases. Both
        // parameters must be given, since std::stoul throws on an empty string.
        server.Get("/sized", [](const httplib::Request& request, httplib::Response& response) {
            ServeBytes(response, std::stoul(request.get_param_value("bytes")),
                       request.get_param_value("chunked") == "1");
        });
        // One header line that is by itself over the limit.
        server.Get("/huge-header", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("x-filler", std::string(HUGE_HEADER_BYTES, 'h'));
            response.set_content("fine", "text/plain");
        });
        server.Get("/many-headers", [](const httplib::Request&, httplib::Response& response) {
            // 307200 / 1000 gives 307 headers with 1000 byte values. No single line is large, so
            // only a limit on the sum can stop them. The number in the name keeps them distinct.
            for (std::size_t i = 0; i < HUGE_HEADER_BYTES / 1000; ++i) {
                response.set_header("x-filler-" + std::to_string(i), std::string(1000, 'h'));
            }
            response.set_content("fine", "text/plain");
        });
        server.Get("/port", [](const httplib::Request& request, httplib::Response& response) {
            // The remote port is the client's end of the connection, so two replies with the same
            // port came over the same connection.
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
        server.Get("/together", [&rendezvous](const httplib::Request& request, httplib::Response& response) {
            // The reply says whether the meeting took place, and the id lets the test match reply
            // to request.
            const bool together = rendezvous.ArriveAndWait();
            response.set_content((together ? "together:" : "alone:") + request.get_param_value("id"),
                                 "text/plain");
        });
    };
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Releases handlers still held in /slow before the members are destroyed. Otherwise the server
    // would go down with a handler waiting for up to 60 seconds.
    void TearDown() override { gate.Open(); }

    HttpClientOptions Options() const {
        HttpClientOptions options;
        // The servers use certificates made for the test, so without this bundle the client would
        // refuse even the good one.
        options.caFile = certs.CaBundle();
        return options;
    }

    // The order of these members matters. The server is built last, from the certificates, the
    // gate and the rendezvous, and is destroyed first, while its handlers' references are still
    // valid.
    TestCertificates certs;
    Gate gate;
    Rendezvous rendezvous{PARALLEL_TRANSFERS};
    LoopbackHttpsServer server{certs.Trusted().cert, certs.Trusted().key, StandardRoutes(gate, rendezvous)};
};

TEST_F(HttpClientTest, SendsTheHeadersInTheGivenOrderAndReturnsTheBody) {
    // A raw server is used because it keeps the request text as received, so the order and
    // spelling of the header lines can be checked.
    RawTlsServer raw(certs.Trusted().cert, certs.Trusted().key, RawTlsServer::Ok("hello"));
    HttpClient client(Options());
    // The adid header has an empty value to check that it is still sent and not dropped.
    const HttpHeaders headers{{"app", "Kolibri"}, {"version", "7"}, {"secret", "s3cr3t"},
                              {"device", "d-1"},  {"adid", ""},     {"platform", "0"}};

    const TransferId id = client.Get(raw.Url("/game_info.php"), headers);
    const std::optional<TransferResult> result = Await(client, id);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "hello");
    EXPECT_EQ(result->error, "");
    const std::vector<std::string> requests = raw.Requests();
    ASSERT_EQ(requests.size(), 1U);
    // The request line comes first in the text, so even the first header is found at a position
    // above zero.
    std::size_t previous = 0;
    for (const auto& [name, value] : headers) {
        // The line breaks on both sides make sure that a whole line is matched. Examples are
        // "version: 7" and, for the empty value, "adid:" with no space after the colon.
        const std::string line = "\r\n" + name + ":" + (value.empty() ? "" : " " + value) + "\r\n";
        const std::size_t at = requests[0].find(line);
        ASSERT_NE(at, std::string::npos) << "missing " << name << " in\n" << requests[0];
        // Positions must rise strictly from header to header, which proves the order while
        // allowing other header lines in between.
        EXPECT_GT(at, previous) << name << " out of order in\n" << requests[0];
        previous = at;
    }
    EXPECT_THAT(requests[0], HasSubstr("GET /game_info.php HTTP/1.1\r\n"));
}

TEST_F(HttpClientTest, GivesEachResultOnceAndForgetsItAfterwards) {
    HttpClient client(Options());
    const TransferId id = client.Get(server.Url("/ok"), {});
    // PollUntil and not Await, because Await would already take the result that the checks below
    // are about.
    ASSERT_TRUE(testing::PollUntil(client, {id}));

    EXPECT_TRUE(client.Done(id));
    // Take hands over the result and forgets the transfer, so the same two calls give false and
    // nothing right afterwards.
    EXPECT_TRUE(client.Take(id).has_value());
    EXPECT_FALSE(client.Done(id));
    EXPECT_FALSE(client.Take(id).has_value());
    // Neither a default id nor one that was never handed out is an error; they simply have no
    // result.
    EXPECT_FALSE(client.Done(TransferId{}));
    EXPECT_FALSE(client.Take(TransferId{id.value + 100}).has_value());
}

TEST_F(HttpClientTest, RunsManyTransfersAtOnceEachWithItsOwnResult) {
    HttpClient client(Options());
    std::vector<TransferId> ids;
    for (int i = 0; i < PARALLEL_TRANSFERS; ++i) {
        ids.push_back(client.Get(server.Url("/together?id=" + std::to_string(i)), {}));
    }
    // A transfer counts as in flight from the call to Get, before the first Poll.
    EXPECT_EQ(client.InFlight(), static_cast<std::size_t>(PARALLEL_TRANSFERS));

    ASSERT_TRUE(testing::PollUntil(client, ids));
    for (int i = 0; i < PARALLEL_TRANSFERS; ++i) {
        // Looks up each result by the id that Get returned, so replies may arrive in any order and
        // must still end up with the right transfer.
        const std::optional<TransferResult> result = client.Take(ids[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->ok) << result->error;
        // "together" proves every request reached the server before any was answered.
        EXPECT_EQ(result->body, "together:" + std::to_string(i));
    }
    EXPECT_EQ(client.InFlight(), 0U);
}

TEST_F(HttpClientTest, AwaitAllEndsWhenNoTransferIsLeftOrItsBudgetHasPassed) {
    HttpClient client(Options());
    // With nothing in flight even a budget of zero counts as success.
    EXPECT_TRUE(client.AwaitAll(std::chrono::seconds(0))) << "nothing in flight";

    const TransferId slow = client.Get(server.Url("/slow"), {});
    const TransferId quick = client.Get(server.Url("/ok"), {});
    // The gate is closed, so the slow transfer must outlast the 300 milliseconds and the call has
    // to report false.
    EXPECT_FALSE(client.AwaitAll(std::chrono::milliseconds(300)));
    EXPECT_TRUE(client.Done(quick)) << "the quick one ended while the wait went on";
    EXPECT_FALSE(client.Done(slow));
    // The quick transfer no longer counts although its result has not been taken; only unfinished
    // ones are in flight.
    EXPECT_EQ(client.InFlight(), 1U);

    gate.Open();
    ASSERT_TRUE(client.AwaitAll(testing::AWAIT_BOUND));
    // Collected by the wait itself: no further Poll is needed.
    EXPECT_TRUE(client.Done(slow));
    const std::optional<TransferResult> late = client.Take(slow);
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->body, "late");
    EXPECT_EQ(client.InFlight(), 0U);
}

TEST_F(HttpClientTest, CancelledTransferNeverReportsAndLaterTransfersWork) {
    HttpClient client(Options());
    const TransferId slow = client.Get(server.Url("/slow"), {});
    const TransferId finished = client.Get(server.Url("/ok"), {});
    // Brings the two transfers into different states: one has ended and its result waits, while
    // the other is still held by the gate.
    ASSERT_TRUE(testing::PollUntil(client, {finished}));

    client.Cancel(slow);
    // Cancelling a finished transfer throws its result away, so Take finds nothing later.
    client.Cancel(finished);
    // Opened only after the cancel, so that the late reply can go out while the next transfer is
    // being polled. It must not reach the client as a result.
    gate.Open();
    const std::optional<TransferResult> later = Await(client, client.Get(server.Url("/ok"), {}));

    ASSERT_TRUE(later.has_value());
    EXPECT_TRUE(later->ok) << later->error;
    EXPECT_FALSE(client.Done(slow));
    EXPECT_FALSE(client.Take(slow).has_value());
    EXPECT_FALSE(client.Take(finished).has_value());
    EXPECT_EQ(client.InFlight(), 0U);
}

TEST_F(HttpClientTest, ClientCanBeDestroyedWithTransfersStillRunning) {
    auto client = std::make_unique<HttpClient>(Options());
    // The ids are dropped because nobody collects these results; the client alone is responsible
    // for the transfers.
    client->Get(server.Url("/slow"), {});
    client->Get(server.Url("/large-chunked"), {});
    // Twenty frames of 2 milliseconds, about 40 in all, give the transfers time to get under way
    // before the client is destroyed.
    for (int frame = 0; frame < 20; ++frame) {
        client->Poll();
        std::this_thread::sleep_for(testing::FRAME_PAUSE);
    }
    client.reset();

    // A new client shows that the destruction did not damage anything that clients share, nor the
    // server.
    HttpClient next(Options());
    const std::optional<TransferResult> result = Await(next, next.Get(server.Url("/ok"), {}));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok) << result->error;
}

struct ReuseCase {
    // The option to set; expectSamePort is the outcome it must lead to.
    bool reuseConnections;
    bool expectSamePort;
};

void PrintTo(const ReuseCase& c, std::ostream* out) {
    *out << (c.reuseConnections ? "reuse" : "no reuse");
}

// Combines the fixture's servers with the parameter, so each case gets a fresh server and client.
class ConnectionReuseTest : public HttpClientTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(ConnectionReuseTest, ReusesAConnectionOnlyWhenAllowed) {
    HttpClientOptions options = Options();
    options.reuseConnections = GetParam().reuseConnections;
    HttpClient client(options);

    const std::optional<TransferResult> first = Await(client, client.Get(server.Url("/port"), {}));
    // Starts only after the first transfer has ended, so that its connection is idle and could be
    // used again.
    const std::optional<TransferResult> second = Await(client, client.Get(server.Url("/port"), {}));

    ASSERT_TRUE(first.has_value() && second.has_value());
    // Needed before the comparison: two failed transfers would both have empty bodies and look
    // like one connection.
    ASSERT_TRUE(first->ok && second->ok) << first->error << second->error;
    EXPECT_EQ(first->body == second->body, GetParam().expectSamePort) << first->body << " / " << second->body;
}

INSTANTIATE_TEST_SUITE_P(Reuse, ConnectionReuseTest,
                         ::testing::Values(ReuseCase{true, true}, ReuseCase{false, false}),
                         [](const auto& info) { return info.param.reuseConnections ? "On" : "Off"; });

struct BodyLimitCase {
    const char* name;
    std::size_t bytes;
    // Without a length the client must count the bytes as they arrive; with one it can refuse
    // sooner. Both ways have to agree on the limit.
    bool chunked;
    bool ok;
};

void PrintTo(const BodyLimitCase& c, std::ostream* out) {
    *out << c.name;
}

class BodyLimitTest : public HttpClientTest, public ::testing::WithParamInterface<BodyLimitCase> {};

// Small enough for the whole body to fit into one server chunk, so one byte over is the only
// difference between the cases.
constexpr std::size_t SMALL_BODY_LIMIT = 1000;

TEST_P(BodyLimitTest, AcceptsABodyUpToTheLimitAndRejectsOneByteMore) {
    HttpClientOptions options = Options();
    options.maxBodyBytes = SMALL_BODY_LIMIT;
    HttpClient client(options);
    const std::string url = server.Url("/sized?bytes=" + std::to_string(GetParam().bytes) +
                                       "&chunked=" + (GetParam().chunked ? "1" : "0"));

    const std::optional<TransferResult> result = Await(client, client.Get(url, {}));

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->ok, GetParam().ok) << result->error;
    if (GetParam().ok) {
        EXPECT_EQ(result->body.size(), GetParam().bytes);
    } else {
        // The message must give the configured limit, not the default one.
        EXPECT_THAT(result->error, HasSubstr("larger than 1000 bytes"));
        // The part received before the limit was hit is not handed out.
        EXPECT_EQ(result->body, "");
    }
}

// For both framings 1000 bytes pass and 1001 fail, which pins the limit as inclusive.
INSTANTIATE_TEST_SUITE_P(
    Limit, BodyLimitTest,
    ::testing::Values(BodyLimitCase{"ExactWithLength", SMALL_BODY_LIMIT, false, true},
                      BodyLimitCase{"OneMoreWithLength", SMALL_BODY_LIMIT + 1, false, false},
                      BodyLimitCase{"ExactChunked", SMALL_BODY_LIMIT, true, true},
                      BodyLimitCase{"OneMoreChunked", SMALL_BODY_LIMIT + 1, true, false}),
    [](const auto& info) { return info.param.name; });

// A public CA in the system store has issued a certificate for our host. With our own CA pinned, that
// certificate must be refused; without a pin, the same store accepts it.
TEST(HttpClientPinningTest, APinnedCertificateIsTheOnlyTrustAndTheSystemStoreIsLeftOut) {
    test::TempDir dir;
    const testing::TestCa publicCa("Public CA");
    const testing::TestCa ownCa("Own CA");
    // This file takes the place of the machine's own store through systemCaFile, so the outcome
    // does not depend on what is installed there.
    publicCa.WriteCertificate(dir / "system-store.pem");
    ownCa.WriteCertificate(dir / "pinned.pem");
    const testing::CertPaths byPublic = publicCa.Issue(dir.Path(), "public");
    const testing::CertPaths byOwn = ownCa.Issue(dir.Path(), "own");
    const auto okRoute = [](httplib::Server& server) {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("fine", "text/plain");
        });
    };
    // The two servers differ only in who issued their certificate, so any difference in the
    // results comes from trust.
    LoopbackHttpsServer publicServer(byPublic.cert, byPublic.key, okRoute);
    LoopbackHttpsServer ownServer(byOwn.cert, byOwn.key, okRoute);

    HttpClientOptions pinned;
    pinned.caFile = dir / "pinned.pem";
    pinned.systemCaFile = dir / "system-store.pem";
    // No caFile is set, which is what makes the client fall back to the system store.
    HttpClientOptions unpinned;
    unpinned.systemCaFile = dir / "system-store.pem";
    struct Case {
        const char* name;
        // References, so the options and servers above must live as long as the table.
        const HttpClientOptions& options;
        LoopbackHttpsServer& server;
        bool trusted;
    };
    // The four combinations cover both directions: a pin adds its own CA and removes the store,
    // and without a pin the own CA is unknown.
    const Case cases[] = {
        {"pinned, other CA", pinned, publicServer, false},
        {"pinned, own CA", pinned, ownServer, true},
        {"unpinned, system store's CA", unpinned, publicServer, true},
        {"unpinned, own CA", unpinned, ownServer, false},
    };
    for (const Case& c : cases) {
        // A new client per case, because the trust settings are given at construction and no open
        // connection may carry over.
        HttpClient client(c.options);
        const std::optional<TransferResult> result = Await(client, client.Get(c.server.Url("/ok"), {}));
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(result->ok, c.trusted) << c.name << ": " << result->error;
        if (!c.trusted) {
            // Makes sure that the refusal came from certificate checking and not from some other
            // failure.
            EXPECT_THAT(result->error, HasSubstr("certificate")) << c.name;
        }
    }
}

TEST(HttpClientCaFileTest, RefusesACaFileThatCannotBeUsed) {
    test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // client reads it.
    std::ofstream(dir / "not-pem.pem") << "this is no certificate\n";
    for (const std::filesystem::path& file : {dir / "missing.pem", dir / "not-pem.pem"}) {
        HttpClientOptions options;
        options.caFile = file;
        try {
            // The error must come from the constructor, before any request is made. A client that
            // started without a usable pin would fail much later or trust the wrong CA.
            HttpClient client(options);
            ADD_FAILURE() << "accepted " << file;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string()));
        }
    }
}

// Every fault: the servers it needs, the URL that triggers it, and what the result must say.
struct FaultServers {
    // The first two members refer to objects of the fixture; the servers after them belong to this
    // struct.
    TestCertificates& certs;
    LoopbackHttpsServer& good;
    LoopbackHttpsServer untrusted;
    LoopbackHttpsServer wrongHost;
    RawTlsServer reset;
    RawTlsServer cut;
    RawTlsServer trickle;
    testing::SilentListener silent;
    // A port on which nothing listens, so connecting is refused.
    int closedPort;
};

struct FaultCase {
    const char* name;
    // A function and not a string, because the ports are known only once the servers run. It is
    // called inside the test.
    std::string (*url)(const FaultServers&);
    HttpHeaders headers;
    // A part of the message is enough, as the rest may contain ports or times that change between
    // runs.
    const char* errorPart;
    std::optional<long> status;  // nullopt: depends on timing
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpClientFaultTest : public HttpClientTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // Short limits keep the stalled cases to seconds. The transfer limit is longer than the stall
    // limit, so each can be seen to fire on its own.
    HttpClientOptions ShortTimeouts() const {
        HttpClientOptions options = Options();
        options.connectTimeoutSeconds = SHORT_TIMEOUT_SECONDS;
        options.stallSeconds = SHORT_TIMEOUT_SECONDS;
        options.transferSeconds = SHORT_TRANSFER_SECONDS;
        return options;
    }

    // Built after the base fixture, whose certificates, gate, rendezvous and server it uses, and
    // destroyed before it. The values follow the order of the struct's members, since aggregate
    // initialisation goes by position.
    FaultServers servers{
        certs,
        server,
        {certs.Untrusted().cert, certs.Untrusted().key, StandardRoutes(gate, rendezvous)},
        {certs.WrongHost().cert, certs.WrongHost().key, StandardRoutes(gate, rendezvous)},
        {certs.Trusted().cert, certs.Trusted().key, RawTlsServer::ResetAfterPartOfTheBody()},
        {certs.Trusted().cert, certs.Trusted().key, RawTlsServer::CloseAfterPartOfTheBody()},
        {certs.Trusted().cert, certs.Trusted().key, RawTlsServer::Trickle(TRICKLE_BYTES, TRICKLE_INTERVAL)},
        {},
        testing::UnusedLoopbackPort()};
};

// Request data in the query must not leak into error texts, which end up in the log.
constexpr const char* QUERY = "?d=QUERY-DATA";

TEST_P(HttpClientFaultTest, ReportsTheFaultAndTheNextRequestWorks) {
    HttpClient client(ShortTimeouts());

    const std::optional<TransferResult> failed =
        Await(client, client.Get(GetParam().url(servers), GetParam().headers));
    ASSERT_TRUE(failed.has_value()) << "transfer never ended";
    // Must come after the failure: opened earlier, /slow would answer and the stall would never
    // happen. Opening it now frees the handler that is still waiting.
    gate.Open();
    // Uses the same client, since the point is that a fault leaves it fit for further work.
    const std::optional<TransferResult> next = Await(client, client.Get(server.Url("/ok"), {}));

    EXPECT_FALSE(failed->ok);
    // Skipped where timing decides whether the reply head was seen. In the other cases 0 means
    // that no status arrived, and 200 that the fault came after the head.
    if (GetParam().status) {
        EXPECT_EQ(failed->status, *GetParam().status);
    }
    EXPECT_THAT(failed->error, HasSubstr(GetParam().errorPart));
    EXPECT_THAT(failed->error, Not(HasSubstr("QUERY-DATA")));
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(next->ok) << next->error;
    EXPECT_EQ(next->body, "fine");
}

// Puts the marker text into the URL, so that the test can look for it in the error.
std::string WithQuery(const std::string& url) {
    return url + QUERY;
}

// The limits in the messages are the client's defaults, 4 MiB = 4194304 bytes for the body and 64
// KiB = 65536 for the header, as ShortTimeouts changes only the times. A stall gives status 0
// because /slow sends nothing before the gate opens. The last case has a line break in a header
// value, which would add a second header line to the request, so the client must refuse it without
// sending anything.
INSTANTIATE_TEST_SUITE_P(
    Faults, HttpClientFaultTest,
    ::testing::Values(FaultCase{"ServerDown",
                                [](const FaultServers& s) {
                                    // Written out by hand because there is no server object behind
                                    // the closed port.
                                    return WithQuery("https://127.0.0.1:" + std::to_string(s.closedPort) +
                                                     "/ok");
                                },
                                {},
                                "Couldn't connect",
                                0},
                      // A reset may discard the reply head before the client reads it, so the status is open.
                      FaultCase{"ConnectionResetMidBody",
                                [](const FaultServers& s) { return WithQuery(s.reset.Url("/x")); },
                                {},
                                "reset",
                                std::nullopt},
                      FaultCase{"ConnectionClosedMidBody",
                                [](const FaultServers& s) { return WithQuery(s.cut.Url("/x")); },
                                {},
                                "900 bytes remaining",
                                200},
                      FaultCase{"StallBeyondTheTimeout",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/slow")); },
                                {},
                                "too slow",
                                0},
                      // A byte every half second never stalls; only the limit on the whole transfer ends it.
                      FaultCase{"TrickleBeyondTheTransferLimit",
                                [](const FaultServers& s) { return WithQuery(s.trickle.Url("/x")); },
                                {},
                                "Operation timed out after",
                                200},
                      FaultCase{"HandshakeNeverAnswered",
                                [](const FaultServers& s) { return WithQuery(s.silent.Url("/x")); },
                                {},
                                "timeout",
                                0},
                      FaultCase{"Http500",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/status/500")); },
                                {},
                                "HTTP status 500",
                                500},
                      FaultCase{"RedirectIsNotFollowed",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/redirect")); },
                                {},
                                "HTTP status 302",
                                302},
                      FaultCase{"TenMiBBodyWithLength",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/large-known")); },
                                {},
                                "larger than 4194304 bytes",
                                200},
                      FaultCase{"HeaderLineOf300KiB",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/huge-header")); },
                                {},
                                "reply header larger than",
                                std::nullopt},
                      FaultCase{"HeadersOf300KiB",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/many-headers")); },
                                {},
                                "reply header larger than 65536 bytes",
                                200},
                      FaultCase{"TenMiBBodyChunked",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/large-chunked")); },
                                {},
                                "larger than 4194304 bytes",
                                200},
                      FaultCase{"UntrustedCertificate",
                                [](const FaultServers& s) { return WithQuery(s.untrusted.Url("/ok")); },
                                {},
                                "certificate",
                                0},
                      FaultCase{"CertificateForAnotherHost",
                                [](const FaultServers& s) { return WithQuery(s.wrongHost.Url("/ok")); },
                                {},
                                "no alternative certificate subject name",
                                0},
                      FaultCase{"PlainHttp",
                                [](const FaultServers& s) {
                                    // The port belongs to a running server, so the failure cannot
                                    // be a refused connection. The client has to reject the scheme
                                    // itself.
                                    return WithQuery("http://127.0.0.1:" + std::to_string(s.good.Port()) +
                                                     "/ok");
                                },
                                {},
                                "not supported",
                                0},
                      FaultCase{"HeaderWithLineBreak",
                                [](const FaultServers& s) { return WithQuery(s.good.Url("/ok")); },
                                {{"device", "d\r\nsecret: forged"}},
                                "invalid request header",
                                0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolibri::net
