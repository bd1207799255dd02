// Which requests the development backend answers itself, whatever their api: the limits a request head is
// read under, and the refusal (status and reason) for a head that Beast's parser rejects or that breaks one
// of our own limits. Shared by the listener and the request fuzz target.
#pragma once

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "HttpExchange.h"
#include "HttpsServer.h"

namespace kolibri::devbackend {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

struct Refusal {
    int status = 0;
    std::string reason;
};

void ApplyLimits(RequestParser& parser, const HttpsServerLimits& limits);

// A fault of the request itself, which gets an answer; any other error (the peer went away, the deadline
// passed, the slot was closed) ends the connection without one.
[[nodiscard]] bool IsRequestFault(const boost::system::error_code& error);

// The answer to a read that failed with a request fault, `held` bytes of the request still unparsed (a head
// cut off at the limit is refused as too large, whatever the parser saw in its first part).
[[nodiscard]] Refusal RefusalForFault(const boost::system::error_code& error, std::size_t held,
                                      const HttpsServerLimits& limits);

// The answer to a head read whole that no handler may see; empty when it is admitted.
[[nodiscard]] std::optional<Refusal> RefusalForHead(const RequestParser& parser,
                                                    const HttpsServerLimits& limits);

// Line ends of a request head as it arrives, read by read: every CR must be followed by LF and every LF
// follow a CR. Beast's parser, once it has asked for more, looks only for the blank line that ends a head,
// so a bad line end in a later read would wait for one that never comes; this sees it at once.
class HeadLineEnds {
  public:
    // Looks at the first `headBytes` of a request, the most its head may hold (past them the head is too
    // large, whatever its line ends).
    explicit HeadLineEnds(std::size_t headBytes) : limit(headBytes) {}
    // Takes the request's bytes in order from its first, each once; true once a bad line end shows. A CR
    // that ends `more` waits for the next byte; what follows the head's blank line (a body, the next
    // request) is not looked at.
    [[nodiscard]] bool Broken(std::string_view more);

  private:
    std::size_t limit;
    std::size_t seen = 0;
    bool broken = false;
    bool crPending = false;
    bool headEnded = false;
    std::uint32_t tail = 0;  // the last four bytes
};

// The answer to a head with a bad line end.
[[nodiscard]] Refusal RefusalForLineEnd();

// The fields the handlers and the log line see, as far as the head was read.
[[nodiscard]] HttpRequest PlainRequest(const RequestParser& parser);

}  // namespace kolibri::devbackend
