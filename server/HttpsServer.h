// The development backend's listener: HTTP/1.1 over TLS on a loopback port, served by Boost.Beast over
// Boost.Asio's SSL streams on the one thread that calls Run(). Every wait is bounded: a request must arrive
// whole, from its first byte to the end of its head, within one deadline that nothing else restarts. When
// every slot is taken and clients wait in the listen queue, the slots that hold only part of a request (the
// handshake included) past a short grace are closed first, then the longest idle ones; with none of those the
// clients wait in the listen queue until a slot frees, so a burst is queued, never reset.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "HttpExchange.h"

namespace kolibri::devbackend {

inline constexpr int HTTP_METHOD_NOT_ALLOWED = 405;
inline constexpr int HTTP_PAYLOAD_TOO_LARGE = 413;
inline constexpr int HTTP_URI_TOO_LONG = 414;
inline constexpr int HTTP_HEADERS_TOO_LARGE = 431;
inline constexpr int HTTP_VERSION_NOT_SUPPORTED = 505;

class HttpsServerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HttpsServerLimits {
    std::size_t maxConnections = 64;
    // Connections the kernel holds for us while every slot is taken.
    int listenBacklog = 1024;
    // Request line, header fields and the blank line together. The game's longest request (an "ssv_add"
    // with a long e-mail address) needs well under 1 KiB.
    std::size_t headBytes = 8 * 1024;
    std::size_t targetBytes = 4 * 1024;
    std::size_t headerCount = 32;
    // The protocol's requests carry no body; a small one is read and dropped, a larger one refused.
    std::size_t bodyBytes = 1024;
    // After this many requests the connection is closed (the client simply opens another).
    std::size_t requestsPerConnection = 10000;
    std::chrono::milliseconds handshake{10'000};
    // Between requests on a kept-alive connection, and before the first one.
    std::chrono::milliseconds idle{5'000};
    // From a request's first byte to the end of its head (and its small body).
    std::chrono::milliseconds request{10'000};
    std::chrono::milliseconds write{10'000};
    // A slot that has held part of a request (or a handshake) this long gives way to a waiting client.
    std::chrono::milliseconds evictAfter{2'000};
    // After the last response, how long the peer may take to end TLS before the socket closes.
    std::chrono::milliseconds linger{1'000};
};

class HttpsServer {
  public:
    // Loads the certificate chain and private key (PEM). Throws HttpsServerError.
    HttpsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                HttpsServerLimits limits, HttpHandler handler, HttpObserver observer);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Binds host:port (0 picks a free port) and listens; returns the port. Throws HttpsServerError.
    std::uint16_t Bind(const std::string& host, std::uint16_t port);

    // Serves until Stop(); returns once every connection has ended.
    void Run();

    // Makes Run() return; safe from any thread, and before or after Run() has started.
    void Stop();

  private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace kolibri::devbackend
