// Which requests the development backend answers itself, whatever their api: the limits a request head is
// read under, and the refusal (status and reason) for a head that Beast's parser rejects or that breaks one
// of our own limits. Shared by the listener and the request fuzz target.
#pragma once

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <optional>
#include <string>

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

// The fields the handlers and the log line see, as far as the head was read.
[[nodiscard]] HttpRequest PlainRequest(const RequestParser& parser);

}  // namespace kolibri::devbackend
