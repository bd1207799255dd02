// Body of the development backend's request fuzz target, shared by the libFuzzer executable and the corpus
// replay test. The input is what a client sends on one connection after the TLS handshake: its first byte
// picks the size of the reads it arrives in, the rest are the bytes. They go through the backend's own HTTP
// plumbing and api route into the api handler (fixed secrets, an in-memory store), once whole and once in
// pieces. Invariants: the same statuses either way, only GET requests reach a handler, nothing beyond the
// limits is ever held, and every answer is a well-formed response.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ApiHandler.h"
#include "ApiRoute.h"
#include "BackendStore.h"
#include "HttpConnection.h"

namespace kolibri::fuzz {

// The seeds are encrypted with these: the fuzzer starts from requests the handler admits.
inline constexpr std::string_view FUZZ_SECRET = "Fuzz0123456789";
inline constexpr std::string_view FUZZ_KEY = "0123456789abcdef";
inline constexpr std::string_view FUZZ_IV = "fedcba9876543210";
inline constexpr std::int64_t FUZZ_NOW = 1'700'000'000;

inline devbackend::DevBackendConfig FuzzBackendConfig() {
    devbackend::DevBackendConfig config;
    config.gameInfo = {false, true, "Update", "https://example.org/get", "yes", 5, 30};
    config.ads.enabled = true;
    config.ads.units = {{"app", "admob", "b", "i", "r", "", true, 100, true}};
    config.verification = {3, 45, 10};
    return config;
}

struct ConnectionRun {
    std::vector<int> statuses;
    std::string output;
    std::size_t maxBuffered = 0;
    bool onlyGetsHandled = true;
};

inline ConnectionRun RunConnection(std::string_view bytes, std::size_t readSize) {
    const devbackend::BackendSecrets secrets{std::string(FUZZ_SECRET),
                                             crypto::AesKey::FromBytes(FUZZ_KEY).value(),
                                             crypto::AesIv::FromBytes(FUZZ_IV).value()};
    devbackend::BackendStore store(":memory:");
    devbackend::ApiHandler handler(FuzzBackendConfig(), secrets, store, [] { return FUZZ_NOW; });
    ConnectionRun run;
    devbackend::HttpConnection connection(
        devbackend::HttpLimits{},
        [&](const devbackend::HttpRequest& request) {
            run.onlyGetsHandled = run.onlyGetsHandled && request.method == "GET";
            return devbackend::ServeApiRequest(handler, request);
        },
        [&](const devbackend::HttpRequest&, const devbackend::HttpResponse& response) {
            run.statuses.push_back(response.status);
        });
    for (std::size_t at = 0; at < bytes.size() && !connection.Closing(); at += readSize) {
        connection.Receive(bytes.substr(at, readSize));
        run.output += connection.TakeOutput();
        run.maxBuffered = std::max(run.maxBuffered, connection.Buffered());
    }
    return run;
}

// Each response of the output: a status line, header lines, a Content-Length that the body matches.
inline bool AreWellFormedResponses(std::string_view output, std::size_t expected) {
    std::size_t count = 0;
    while (!output.empty()) {
        const std::size_t headEnd = output.find("\r\n\r\n");
        if (!output.starts_with("HTTP/1.1 ") || headEnd == std::string_view::npos) {
            return false;
        }
        const std::string_view head = output.substr(0, headEnd);
        const std::size_t lengthAt = head.find("\r\nContent-Length: ");
        if (lengthAt == std::string_view::npos) {
            return false;
        }
        const std::size_t length = std::stoul(std::string(head.substr(lengthAt + 18)));
        if (output.size() < headEnd + 4 + length) {
            return false;
        }
        output.remove_prefix(headEnd + 4 + length);
        ++count;
    }
    return count == expected;
}

inline bool FuzzDevBackendRequests(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return true;
    }
    const std::size_t readSize = static_cast<std::size_t>(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ConnectionRun whole = RunConnection(bytes, bytes.size() + 1);
    const ConnectionRun pieces = RunConnection(bytes, readSize);
    const devbackend::HttpLimits limits;
    return whole.statuses == pieces.statuses && whole.onlyGetsHandled && pieces.onlyGetsHandled &&
           pieces.maxBuffered <= limits.headBytes &&
           AreWellFormedResponses(whole.output, whole.statuses.size()) &&
           AreWellFormedResponses(pieces.output, pieces.statuses.size());
}

}  // namespace kolibri::fuzz
