// Glue of the development backend: the HTTPS listener and its thread, the api route and the one log line
// per response.
#include "DevBackend.h"

#include <atomic>
#include <thread>

#include "ApiHandler.h"
#include "ApiRoute.h"
#include "BackendStore.h"
#include "LineRateLimiter.h"
#include "LogText.h"
#include "platform/net/PrivateFile.h"

namespace kolibri::devbackend {
namespace {

// Joins the TLS server to the api handler and runs it on a listener thread. The server gets a
// factory for HttpConnection objects, whose first callback answers a request through
// ServeApiRequest and whose second writes the log line. Impl owns what these callbacks share: the
// store, the handler that works on it, and the log sink. The order of use is construction,
// SetLogSink if wanted, Start, Stop, with no new start after that. The assertion ties the public
// base path to the prefix the route matches.
static_assert(DevBackend::API_PATH == API_PATH_PREFIX);

constexpr std::size_t LOGGED_TEXT_LIMIT = 120;
constexpr std::string_view UNKNOWN = "?";

void WriteToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Client text in a log line; "?" for none.
std::string Logged(std::string_view text) {
    return text.empty() ? std::string(UNKNOWN) : LogText(text, LOGGED_TEXT_LIMIT);
}

// Returns the path so that the check fits into the member initializer and is done before the
// server is given the key file.
std::filesystem::path CheckedKeyFile(const std::filesystem::path& keyFile) {
    try {
        net::RequirePrivateFile(keyFile, "TLS private key");
    } catch (const net::PrivateFileError& error) {
        throw DevBackendError(error.what());
    }
    return keyFile;
}

}  // namespace

struct DevBackend::Impl {
    Impl(DevBackendConfig config, const BackendSecrets& secrets, const std::filesystem::path& certFile,
         const std::filesystem::path& keyFile, const std::string& statePath, const HttpsServerLimits& limits,
         DevBackendSources sources)
        : store(statePath, StoreLimits{}, std::move(sources.callIds)),
          handler(std::move(config), secrets, store,
                  sources.clock ? std::move(sources.clock) : SystemSeconds),
          server(MakeServer(certFile, CheckedKeyFile(keyFile), limits)) {}

    HttpsServer MakeServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                           const HttpsServerLimits& limits) try {
        return HttpsServer(
            certFile, keyFile, limits,
            [this](const HttpRequest& request) { return ServeApiRequest(handler, request); },
            [this](const HttpRequest& request, const HttpResponse& response) {
                WriteLine(request, response);
            });
    } catch (const HttpsServerError& error) {
        throw DevBackendError(error.what());
    }

    // Runs on the listener's one thread only.
    void WriteLine(const HttpRequest& request, const HttpResponse& response) {
        std::string line = Logged(request.method) + " " + Logged(request.path) + " " +
                           std::to_string(response.status) + " " + response.note;
        for (const std::string& admitted : logRate.Admit(std::move(line), LineRateLimiter::Clock::now())) {
            logSink(admitted);
        }
    }

    BackendStore store;
    ApiHandler handler;
    HttpsServer server;
    LogSink logSink = WriteToStandardError;
    LineRateLimiter logRate{LogRate{}};
    std::thread listener;
    bool stopped = false;
    std::uint16_t port = 0;
};

DevBackend::DevBackend(DevBackendConfig config, BackendSecrets secrets, const std::filesystem::path& certFile,
                       const std::filesystem::path& keyFile, const std::string& statePath,
                       const HttpsServerLimits& limits, DevBackendSources sources)
    : impl(std::make_unique<Impl>(std::move(config), secrets, certFile, keyFile, statePath, limits,
                                  std::move(sources))) {}

DevBackend::~DevBackend() {
    // Destroying a std::thread that is still joinable ends the program, so the listener has to be
    // joined before Impl goes.
    Stop();
}

void DevBackend::SetLogSink(LogSink sink) {
    // A plain assignment without a lock, while the callbacks read the sink on other threads; this
    // is why it belongs before Start().
    impl->logSink = std::move(sink);
}

std::uint16_t DevBackend::Start(std::uint16_t port) {
    if (impl->listener.joinable()) {
        return impl->port;
    }
    if (impl->stopped) {
        throw DevBackendError("a stopped backend cannot start again");
    }
    try {
        impl->port = impl->server.Bind(std::string(HOST), port);
    } catch (const HttpsServerError& error) {
        throw DevBackendError(error.what());
    }
    // Connections wait in the listen queue until Run() accepts them, so the port works from here on.
    impl->listener = std::thread([this] { impl->server.Run(); });
    return impl->port;
}

void DevBackend::Stop() {
    // A backend that was never started returns here without setting stopped, so it can still be
    // started later.
    if (!impl || !impl->listener.joinable()) {
        return;
    }
    // Has to come before join(), which waits for Run() to return.
    impl->server.Stop();
    impl->listener.join();
    impl->stopped = true;
}

std::uint16_t DevBackend::Port() const {
    return impl->port;
}

std::string DevBackend::BaseUrl() const {
    return "https://" + std::string(HOST) + ":" + std::to_string(impl->port) + std::string(API_PATH);
}

BackendStore& DevBackend::Store() {
    return impl->store;
}

}  // namespace kolibri::devbackend
