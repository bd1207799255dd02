// One request and its response as the development backend's handlers see them, free of any HTTP library:
// the request is a GET whose head the server has already checked against its limits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolibri::devbackend {

struct HttpRequest {
    std::string method;
    std::string target;                                        // as sent: path and query
    std::string path;                                          // the target up to '?'
    std::string query;                                         // after '?', without it
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent

    // The first field of that name (names compare without regard to case).
    [[nodiscard]] std::optional<std::string_view> Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string note;  // outcome for the log line
};

// Runs for every admitted request: a GET within the limits whose body, if any, was small.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Sees every response written, refusals included, with the request as far as it was read.
using HttpObserver = std::function<void(const HttpRequest&, const HttpResponse&)>;

// The first value of `key` in a query ("k=v&k2=v2"), percent-decoded, '+' read as a space; a malformed
// escape is kept as it stands. Empty optional when the key is absent.
[[nodiscard]] std::optional<std::string> QueryValue(std::string_view query, std::string_view key);

}  // namespace kolibri::devbackend
