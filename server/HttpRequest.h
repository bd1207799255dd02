// One HTTP/1.x request head as the development backend reads it: the request line and the header fields,
// parsed strictly and within fixed limits, so that no client can make the server hold more than a few
// kilobytes or run a handler for anything but a plain GET.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolibri::devbackend {

inline constexpr int HTTP_METHOD_NOT_ALLOWED = 405;
inline constexpr int HTTP_PAYLOAD_TOO_LARGE = 413;
inline constexpr int HTTP_URI_TOO_LONG = 414;
inline constexpr int HTTP_HEADERS_TOO_LARGE = 431;
inline constexpr int HTTP_VERSION_NOT_SUPPORTED = 505;

struct HttpLimits {
    // Request line, header fields and the blank line together. The game's longest request (an "ssv_add"
    // with a long e-mail address) needs well under 1 KiB.
    std::size_t headBytes = 8 * 1024;
    std::size_t targetBytes = 4 * 1024;
    std::size_t headerCount = 32;
    // The protocol's requests carry no body; a small one is read and dropped, a larger one refused.
    std::size_t bodyBytes = 1024;
    // After this many requests the connection is closed (the client simply opens another).
    std::size_t requestsPerConnection = 10000;
};

struct HttpRequest {
    std::string method;
    std::string target;                                        // as sent: path and query
    std::string path;                                          // the target up to '?'
    std::string query;                                         // after '?', without it
    int minorVersion = 1;                                      // HTTP/1.minorVersion
    std::vector<std::pair<std::string, std::string>> headers;  // values without surrounding blanks
    std::size_t contentLength = 0;
    bool chunked = false;
    bool keepAlive = true;

    // The first field of that name (names compare without regard to case).
    [[nodiscard]] std::optional<std::string_view> Header(std::string_view name) const;
};

struct HeadParse {
    int status = 0;  // 0 when the head was read; otherwise the status that refuses it
    std::string reason;
    HttpRequest request;  // as far as it was read: method and target once the request line was
};

// `head` runs from the request line up to and including the blank line ("\r\n\r\n"). A request with any
// method but GET is refused with 405, whatever it carries; a body is left for the caller to limit.
[[nodiscard]] HeadParse ParseRequestHead(std::string_view head, const HttpLimits& limits);

// The first value of `key` in a query ("k=v&k2=v2"), percent-decoded, '+' read as a space; a malformed
// escape is kept as it stands. Empty optional when the key is absent.
[[nodiscard]] std::optional<std::string> QueryValue(std::string_view query, std::string_view key);

}  // namespace kolibri::devbackend
