// Non-blocking HTTPS GET client on the libcurl multi interface. The main thread starts
// transfers, calls Poll() once per frame and picks up finished results; nothing blocks.
#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kolibri::net {

// Names one transfer of one client. The default value names none.
struct TransferId {
    std::uint64_t value = 0;
    friend auto operator<=>(TransferId, TransferId) = default;
};

struct TransferResult {
    bool ok = false;    // transport succeeded and the HTTP status is 2xx
    long status = 0;    // HTTP status; 0 when no response arrived
    std::string body;   // the response body when a response arrived in full; else empty
    std::string error;  // why ok is false (never empty then); empty when ok
};

struct HttpClientOptions {
    // Pinned certificates (PEM, may hold several): when set, a peer is trusted only if its chain
    // leads to one of them, and the system store is not used at all.
    std::optional<std::filesystem::path> caFile;
    // The trust store when nothing is pinned; unset: libcurl's built-in system bundle. Platforms
    // without one (Android) ship their own.
    std::optional<std::filesystem::path> systemCaFile;
    long connectTimeoutSeconds = 30;  // TCP connect plus TLS handshake
    long stallSeconds = 30;           // a transfer that moves no byte this long fails
    long transferSeconds = 30;        // a transfer not done this long after it started fails
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    // The reply's status line and header fields together.
    std::size_t maxHeaderBytes = 64 * 1024;
    bool reuseConnections = true;  // off only to measure the cost of fresh connections
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One client per thread; it is not thread-safe. Peer and host verification are always on
// and only https URLs are accepted. Redirects are not followed (a 3xx is a failure).
class HttpClient {
  public:
    // Throws std::runtime_error when libcurl cannot start or the CA file is unusable.
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET and returns at once. Headers are sent in the given order; an empty value is
    // sent as an empty header. Every problem, including a header with a line break, surfaces as
    // a failed result of the returned transfer, never as an exception.
    TransferId Get(std::string url, HttpHeaders headers);

    // Advances all transfers without waiting and collects the ones that ended.
    void Poll();
    // Advances the transfers and sleeps on their sockets until none is in flight or `budget` has passed;
    // true when none is left. For runs that must repeat: a reply then lands at a frame fixed by when it
    // was asked for, not by how busy the machine is.
    bool AwaitAll(std::chrono::steady_clock::duration budget);

    // True once the transfer has ended and its result has not been taken or cancelled.
    bool Done(TransferId id) const;
    // The result of an ended transfer, once; nullopt while it runs or when the id is unknown.
    std::optional<TransferResult> Take(TransferId id);
    // Stops a running transfer or drops an untaken result; unknown ids are ignored.
    void Cancel(TransferId id);

    std::size_t InFlight() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kolibri::net
