// Head checks on top of Beast's parser, which already holds the request line and fields to strict syntax
// (CRLF line ends, token names, one body length).
#include "RequestAdmission.h"

#include <boost/beast/http/error.hpp>
#include <iterator>

namespace kolibri::devbackend {
namespace {

namespace http = boost::beast::http;

// Sets the parser's limits, then turns the outcome of a read into a refusal or a plain request. A
// failed read is first sorted by IsRequestFault, and one that is the request's own fault gets its
// status from RefusalForFault; a head read whole is judged by RefusalForHead. HeadLineEnds alone
// keeps state between reads.
constexpr int HTTP_BAD_REQUEST_STATUS = 400;

std::string Text(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

}  // namespace

void ApplyLimits(RequestParser& parser, const HttpsServerLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(limits.headBytes));
    parser.body_limit(limits.bodyBytes);
}

bool IsRequestFault(const boost::system::error_code& error) {
    // need_more serves here to reach Beast's HTTP error category; socket and TLS errors belong to
    // others. The three codes excluded share the category but mean that input ran out, not that it
    // was malformed.
    return error.category() == make_error_code(http::error::need_more).category() &&
           error != http::error::need_more && error != http::error::end_of_stream &&
           error != http::error::partial_message;
}

Refusal RefusalForFault(const boost::system::error_code& error, std::size_t held,
                        const HttpsServerLimits& limits) {
    // Tested first, so a full buffer wins over the parser's own verdict: with headBytes at 8192
    // and 8192 bytes held, even a syntax error is answered 431.
    if (error == http::error::header_limit || error == http::error::buffer_overflow ||
        held >= limits.headBytes) {
        return {HTTP_HEADERS_TOO_LARGE, "request head too large"};
    }
    if (error == http::error::body_limit) {
        return {HTTP_PAYLOAD_TOO_LARGE, "request body too large"};
    }
    return {HTTP_BAD_REQUEST_STATUS, "malformed request: " + error.message()};
}

std::optional<Refusal> RefusalForHead(const RequestParser& parser, const HttpsServerLimits& limits) {
    const auto& message = parser.get();
    const auto fields = static_cast<std::size_t>(std::distance(message.begin(), message.end()));
    if (message.target().size() > limits.targetBytes) {
        return Refusal{HTTP_URI_TOO_LONG, "request target too long"};
    }
    // An empty target fails here too, as do "*" and the absolute form.
    if (!message.target().starts_with('/')) {
        return Refusal{HTTP_BAD_REQUEST_STATUS, "malformed request target"};
    }
    if (fields > limits.headerCount) {
        return Refusal{HTTP_HEADERS_TOO_LARGE, "too many header fields"};
    }
    if (message.method() != http::verb::get) {
        // No handler runs, whatever the method; HEAD included, which would otherwise reach GET's.
        return Refusal{HTTP_METHOD_NOT_ALLOWED, "only GET is served"};
    }
    // A chunked body announces no total length, so it is refused whatever its size.
    if (parser.chunked()) {
        return Refusal{HTTP_PAYLOAD_TOO_LARGE, "request body too large"};
    }
    return std::nullopt;
}

bool HeadLineEnds::Broken(std::string_view more) {
    constexpr std::uint32_t BLANK_LINE = 0x0d0a0d0a;  // "\r\n\r\n"
    for (const char c : more) {
        // Once broken is set, the loop never reaches the lines that would recompute it, so the
        // verdict stays true for later calls.
        if (broken || headEnded || seen == limit) break;
        ++seen;
        // With "a\r" in one read and "b" in the next, crPending carries over and the "b" is the
        // fault.
        broken = crPending ? c != '\n' : c == '\n';
        crPending = c == '\r';
        // The shift pushes out the oldest byte, so a blank line split between reads is still
        // found.
        tail = tail << 8 | static_cast<unsigned char>(c);
        headEnded = tail == BLANK_LINE;
    }
    return broken;
}

Refusal RefusalForLineEnd() {
    return {HTTP_BAD_REQUEST_STATUS,
            "malformed request: " + make_error_code(http::error::bad_line_ending).message()};
}

HttpRequest PlainRequest(const RequestParser& parser) {
    const auto& message = parser.get();
    HttpRequest request;
    request.method = Text(message.method_string());
    request.target = Text(message.target());
    const std::size_t question = request.target.find('?');
    // "/a?b=1?c" gives path "/a" and query "b=1?c"; without a '?', npos makes the path the whole
    // target.
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    for (const auto& field : message) {
        request.headers.emplace_back(Text(field.name_string()), Text(field.value()));
    }
    return request;
}

}  // namespace kolibri::devbackend
