// The HTTP side of a backend connection without sockets: which requests reach the handler, how each refusal
// is answered, that nothing beyond the limits is ever held, and that pipelined requests and requests split
// across reads are answered exactly as whole ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpConnection.h"

namespace kolibri::devbackend {
namespace {

// Feeds byte strings to an HttpConnection in memory and checks the bytes it answers with, the
// requests that reach its handler and the state it ends in. Each connection test builds a Harness,
// whose callbacks log handled requests and response statuses while Feed passes the input in and
// gathers the output. The last test checks QueryValue alone, which needs no connection.
constexpr const char* GET_INFO = "GET /api/game_info.php HTTP/1.1\r\nHost: h\r\n\r\n";

// The refusal inputs are sized against these numbers: a 201-byte target passes 128 while its whole
// head, 218 bytes, stays under 256, so it earns 414 and not 431. Change a limit only together with
// the inputs that depend on it.
HttpLimits SmallLimits() {
    HttpLimits limits;
    limits.headBytes = 256;
    limits.targetBytes = 128;
    limits.headerCount = 4;
    limits.bodyBytes = 16;
    limits.requestsPerConnection = 3;
    return limits;
}

// One connection with a handler that records what it is given.
struct Harness {
    // Both callbacks capture this, so a Harness must stay where it was built: a copy's connection
    // would still record into the original's vectors.
    explicit Harness(const HttpLimits& limits = SmallLimits())
        : connection(
              limits,
              [this](const HttpRequest& request) {
                  handled.push_back(request.method + " " + request.target);
                  return HttpResponse{200, "ok", "fine"};
              },
              [this](const HttpRequest&, const HttpResponse& response) {
                  statuses.push_back(response.status);
              }) {}

    // With the default piece one pass takes the whole input: at becomes npos, the largest size_t,
    // and the loop ends. A piece of 1 gives one Receive per byte; 0 would not advance. Empty input
    // makes no call at all.
    std::string Feed(std::string_view bytes, std::size_t piece = std::string::npos) {
        std::string output;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            connection.Receive(bytes.substr(at, piece));
            output += connection.TakeOutput();
            maxBuffered = std::max(maxBuffered, connection.Buffered());
        }
        return output;
    }

    std::vector<std::string> handled;
    std::vector<int> statuses;
    std::size_t maxBuffered = 0;
    // Declared last so that the vectors its callbacks write to are built before it and outlive it.
    HttpConnection connection;
};

struct RefusalCase {
    const char* name;
    std::string bytes;
    int status;
};

TEST(HttpConnectionTest, RefusesEveryMalformedOrOversizedRequestWithoutRunningTheHandlerAndCloses) {
    const std::string filler(300, 'x');
    // A length too big for 64 bits is still a number and gets 413, while -1 gets 400. Five headers
    // exceed the limit of four. The bare line feed case ends in a proper blank line, so that there
    // is a finished head to judge.
    const RefusalCase cases[] = {
        {"head", "HEAD /api/ssv_req.php HTTP/1.1\r\n\r\n", 405},
        {"post", "POST /api/game_info.php HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 405},
        {"lower-case get", "get /api/game_info.php HTTP/1.1\r\n\r\n", 405},
        {"announced body too large", "GET / HTTP/1.1\r\nContent-Length: 300000000\r\n\r\n", 413},
        {"absurd length", "GET / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"chunked body", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"length and chunked", "GET / HTTP/1.1\r\nContent-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n",
         400},
        {"two lengths", "GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"length not a number", "GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"too many headers", "GET / HTTP/1.1\r\na: 1\r\nb: 2\r\nc: 3\r\nd: 4\r\ne: 5\r\n\r\n", 431},
        {"head too large", "GET / HTTP/1.1\r\nx: " + filler + "\r\n\r\n", 431},
        {"head never ends", "GET / HTTP/1.1\r\nx: " + filler, 431},
        {"target too long", "GET /" + std::string(200, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"folded header", "GET / HTTP/1.1\r\na: 1\r\n 2\r\n\r\n", 400},
        {"space before colon", "GET / HTTP/1.1\r\na : 1\r\n\r\n", 400},
        {"control character", std::string("GET / HTTP/1.1\r\na: 1\x01\r\n\r\n"), 400},
        {"bare line feeds", "GET / HTTP/1.1\nHost: h\n\n\r\n\r\n", 400},
        {"absolute target", "GET https://h/ HTTP/1.1\r\n\r\n", 400},
        {"extra space", "GET  / HTTP/1.1\r\n\r\n", 400},
        {"http 2", "GET / HTTP/2.0\r\n\r\n", 505},
        {"not http", "GET / FTP/1.1\r\n\r\n", 400},
    };
    for (const RefusalCase& c : cases) {
        Harness harness;
        const std::string output = harness.Feed(c.bytes);
        EXPECT_TRUE(harness.handled.empty()) << c.name;
        EXPECT_EQ(output.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << c.name;
        EXPECT_NE(output.find("Connection: close\r\n"), std::string::npos) << c.name;
        EXPECT_TRUE(harness.connection.Closing()) << c.name;
        EXPECT_EQ(harness.statuses, std::vector<int>{c.status}) << c.name;
        // Nothing read after a refusal reaches a handler either.
        harness.Feed(GET_INFO);
        EXPECT_TRUE(harness.handled.empty()) << c.name;
    }
}

TEST(HttpConnectionTest, AnswersAMethodNotAllowedWithTheAllowedMethod) {
    Harness harness;
    EXPECT_NE(harness.Feed("DELETE /api/ssv_add.php HTTP/1.1\r\n\r\n").find("\r\nAllow: GET\r\n"),
              std::string::npos);
}

TEST(HttpConnectionTest, ServesAGetReadingAndDroppingASmallBody) {
    Harness harness;
    // The second request follows the 5 body bytes directly. Were they left in the buffer, its
    // request line would begin with helloGET.
    const std::string output =
        harness.Feed("GET /a?d=1 HTTP/1.1\r\nContent-Length: 5\r\n\r\nhelloGET /b HTTP/1.1\r\n\r\n");
    EXPECT_EQ(harness.handled, (std::vector<std::string>{"GET /a?d=1", "GET /b"}));
    // The handler's third field, fine, must not appear in the bytes sent; the body is ok, of
    // length 2.
    EXPECT_EQ(output, std::string("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                                  "Connection: keep-alive\r\n\r\nok") +
                          "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                          "Connection: keep-alive\r\n\r\nok");
    EXPECT_FALSE(harness.connection.Closing());
    EXPECT_FALSE(harness.connection.MidRequest());
}

TEST(HttpConnectionTest, RequestsSplitAtEveryByteGetTheSameAnswersAsWholeOnes) {
    const std::string requests = std::string(GET_INFO) + "GET /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" +
                                 "GET /y HTTP/1.0\r\n\r\n" + GET_INFO;
    Harness whole;
    Harness split;
    EXPECT_EQ(split.Feed(requests, 1), whole.Feed(requests));
    EXPECT_EQ(split.handled, whole.handled);
    EXPECT_EQ(whole.handled.size(), 3u);  // HTTP/1.0 without keep-alive ends the connection
    EXPECT_TRUE(whole.connection.Closing());
}

TEST(HttpConnectionTest, NeverHoldsMoreThanTheHeadLimitAndOneRead) {
    constexpr std::size_t READ = 64;
    Harness harness;
    // Well over a thousand reads arrive for a head that has no end. No more than 256 + 64 = 320
    // bytes may be held after any of them.
    harness.Feed("GET / HTTP/1.1\r\n" + std::string(100000, 'h'), READ);
    EXPECT_LE(harness.maxBuffered, SmallLimits().headBytes + READ);
    EXPECT_EQ(harness.statuses, std::vector<int>{431});

    Harness body;
    // 16 bytes is exactly bodyBytes, so this shows that a body at the limit is still accepted.
    body.Feed("GET / HTTP/1.1\r\nContent-Length: 16\r\n\r\n" + std::string(16, 'b'), 1);
    EXPECT_LE(body.maxBuffered, SmallLimits().headBytes);
    EXPECT_EQ(body.handled.size(), 1u);
}

TEST(HttpConnectionTest, ClosesWhenAskedAndAfterTheLastRequestOfAConnection) {
    Harness asked;
    EXPECT_NE(asked.Feed("GET / HTTP/1.1\r\nConnection: keep-alive, close\r\n\r\n").find("Connection: close"),
              std::string::npos);
    EXPECT_TRUE(asked.connection.Closing());

    Harness kept;
    // HTTP/1.0 closes by default, so staying open shows that the token was recognised despite its
    // capitals.
    kept.Feed("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    EXPECT_FALSE(kept.connection.Closing());

    Harness many;
    // Four requests against a limit of three: the connection closes after the third and the fourth
    // is not handled.
    const std::string output = many.Feed(std::string(GET_INFO) + GET_INFO + GET_INFO + GET_INFO);
    EXPECT_EQ(many.handled.size(), SmallLimits().requestsPerConnection);
    EXPECT_TRUE(many.connection.Closing());
    EXPECT_EQ(output.rfind("Connection: close"), output.find("Connection: close"));
}

TEST(HttpConnectionTest, ReportsAnUnfinishedRequestAsMidRequest) {
    Harness harness;
    EXPECT_FALSE(harness.connection.MidRequest());
    harness.Feed("GET / HT");
    EXPECT_TRUE(harness.connection.MidRequest());
    harness.Feed("TP/1.1\r\nContent-Length: 2\r\n\r\n");
    EXPECT_TRUE(harness.connection.MidRequest());
    harness.Feed("xy");
    EXPECT_FALSE(harness.connection.MidRequest());
}

TEST(HttpQueryTest, FindsTheFirstValueAndUndoesItsEscapes) {
    // Hex digits work in either case, and an escaped plus stays a plus while a bare one becomes a
    // space.
    EXPECT_EQ(QueryValue("d=a%2bb%2F%3d&e=1", "d"), "a+b/=");
    EXPECT_EQ(QueryValue("x=1&d=first&d=second", "d"), "first");
    EXPECT_EQ(QueryValue("d=a+b", "d"), "a b");
    // Escapes with bad or too few digits are kept as they stand.
    EXPECT_EQ(QueryValue("d=%zz%2", "d"), "%zz%2");
    // A key without = is present with an empty value; an absent key gives nullopt, and dd must not
    // pass for d.
    EXPECT_EQ(QueryValue("d", "d"), "");
    EXPECT_EQ(QueryValue("dd=1&e=2", "d"), std::nullopt);
    EXPECT_EQ(QueryValue("", "d"), std::nullopt);
}

}  // namespace
}  // namespace kolibri::devbackend
