// The development backend's listener: TLS on a loopback port, one thread per connection, every wait bounded.
// A connection that idles (between requests, or before its first one) is closed after a few seconds, or at
// once when a new connection needs its place, so idle connections can never hold back a client with a
// request; a request must arrive whole within its own time limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "HttpConnection.h"

namespace kolibri::devbackend {

class TlsServerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TlsServerLimits {
    std::size_t maxConnections = 64;
    std::chrono::milliseconds handshake{10'000};
    // Between requests on a kept-alive connection (and before the first one).
    std::chrono::milliseconds idle{5'000};
    // From a request's first byte to its last.
    std::chrono::milliseconds request{10'000};
    std::chrono::milliseconds write{10'000};
    // After the last response, what the peer still sends is read and dropped for this long (at most
    // lingerBytes), so that a client still sending a refused body sees the response instead of a reset.
    std::chrono::milliseconds linger{1'000};
    std::size_t lingerBytes = 64 * 1024;
};

// Makes the HTTP side of each new connection.
using ConnectionFactory = std::function<HttpConnection()>;

class TlsHttpServer {
  public:
    // Loads the certificate chain and private key (PEM). Throws TlsServerError.
    TlsHttpServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                  TlsServerLimits limits, ConnectionFactory factory);
    ~TlsHttpServer();
    TlsHttpServer(const TlsHttpServer&) = delete;
    TlsHttpServer& operator=(const TlsHttpServer&) = delete;

    // Binds host:port (0 picks a free port) and listens; returns the port. Throws TlsServerError.
    std::uint16_t Bind(const std::string& host, std::uint16_t port);

    // Accepts connections until Stop(); returns once every connection has ended.
    void Run();

    // Makes Run() return; safe from any thread, and before or after Run() has started.
    void Stop();

  private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace kolibri::devbackend
