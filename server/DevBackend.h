// The development backend: an HTTPS server on 127.0.0.1 that speaks the game's backend protocol, for
// development, for tests, and embedded in the game on desktop when no real backend is configured. Listens on
// its own thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "BackendSecrets.h"
#include "DevBackendConfig.h"
#include "HttpsServer.h"

namespace kolibri::devbackend {

class BackendStore;

class DevBackendError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receives one line per request, from the server's worker threads.
using LogSink = std::function<void(const std::string& line)>;

// Where the backend takes the time and its call ids from: the system clock and random ids unless given. A
// game run that must repeat hands in its own clock and seeded ids, so that the answers repeat with it.
struct DevBackendSources {
    std::function<std::int64_t()> clock;  // seconds since 1970 (UTC)
    std::function<std::string()> callIds;
};

class DevBackend {
  public:
    // Every api is served as API_PATH + api + ".php"; the client's base URL is BaseUrl().
    static constexpr std::string_view API_PATH = "/api/";
    static constexpr std::string_view HOST = "127.0.0.1";

    // Loads the certificate and key and opens the state database (":memory:" for none that outlives this
    // object). `limits` bound every connection (tests shorten the deadlines). Throws DevBackendError or
    // SqliteError.
    DevBackend(DevBackendConfig config, BackendSecrets secrets, const std::filesystem::path& certFile,
               const std::filesystem::path& keyFile, const std::string& statePath,
               const HttpsServerLimits& limits = {}, DevBackendSources sources = {});
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    // Replaces the default sink (standard error). Call before Start().
    void SetLogSink(LogSink sink);

    // Binds 127.0.0.1:port (0 picks a free port), starts listening on a thread and returns the port once
    // requests are accepted. Throws DevBackendError when the port cannot be bound. A second call returns the
    // same port.
    std::uint16_t Start(std::uint16_t port = 0);

    // Stops listening and joins the thread; safe to call more than once.
    void Stop();

    [[nodiscard]] std::uint16_t Port() const;
    // "https://127.0.0.1:<port>/api/"
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] BackendStore& Store();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace kolibri::devbackend
