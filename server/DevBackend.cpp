// HTTP glue around ApiHandler: cpp-httplib's TLS server, the route, the listener thread and the log line.
#include "DevBackend.h"

#include "ApiHandler.h"
#include "BackendStore.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace kolibri::devbackend {
namespace {

constexpr auto START_POLL_INTERVAL = std::chrono::milliseconds(1);
constexpr std::size_t LOGGED_PATH_LIMIT = 120;
constexpr const char* REPLY_CONTENT_TYPE = "text/plain";
// The game keeps one connection for all its calls; httplib's default of 5 requests would force a new TLS
// handshake on every fifth call.
constexpr std::size_t KEEP_ALIVE_REQUESTS = 10000;

void WriteToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string LoggedPath(const std::string& path) {
    std::string shown = path.substr(0, LOGGED_PATH_LIMIT);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            c = '?';
        }
    }
    return path.size() > LOGGED_PATH_LIMIT ? shown + "..." : shown;
}

}  // namespace

struct DevBackend::Impl {
    Impl(DevBackendConfig config, const BackendSecrets& secrets, const std::filesystem::path& certFile,
         const std::filesystem::path& keyFile, const std::string& statePath)
        : store(statePath),
          handler(std::move(config), secrets, store),
          server(certFile.string().c_str(), keyFile.string().c_str()) {
        if (!server.is_valid()) {
            throw DevBackendError("cannot load TLS certificate " + certFile.string() + " with key " +
                                  keyFile.string());
        }
        // httplib's default sets SO_REUSEPORT, which would let a second backend share a busy port and take
        // half of its connections; plain SO_REUSEADDR only allows a quick restart on the same port.
        server.set_socket_options([](socket_t socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        });
        // Replies are small: without this, Nagle's algorithm and delayed ACKs hold each one back some 40 ms.
        server.set_tcp_nodelay(true);
        server.set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
        const std::string route = std::string(API_PATH) + R"(([A-Za-z0-9_]+)\.php)";
        server.Get(route, [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            LogUnrouted(request, response);
        });
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        ApiRequest api;
        api.api = request.matches[1];
        api.app = request.get_header_value("app");
        api.version = request.get_header_value("version");
        api.secret = request.get_header_value("secret");
        api.device = request.get_header_value("device");
        if (request.has_param("d")) {
            api.data = request.get_param_value("d");
        }
        ApiResponse answer = handler.Handle(api);
        response.status = answer.status;
        response.set_content(std::move(answer.body), REPLY_CONTENT_TYPE);
        WriteLine(request, answer.status, answer.note);
    }

    // httplib calls this for every response it writes. Routed requests were logged by Serve; the others are
    // answered by httplib itself (unknown path, other method, malformed request) and get their line here.
    void LogUnrouted(const httplib::Request& request, const httplib::Response& response) {
        if (request.matches.empty()) {
            WriteLine(request, response.status, "-");
        }
    }

    void WriteLine(const httplib::Request& request, int status, const std::string& note) {
        logSink(LoggedPath(request.method) + " " + LoggedPath(request.path) + " " + std::to_string(status) +
                " " + note);
    }

    BackendStore store;
    ApiHandler handler;
    httplib::SSLServer server;
    LogSink logSink = WriteToStandardError;
    std::thread listener;
    std::atomic<bool> listenerEnded = false;
    std::uint16_t port = 0;
};

DevBackend::DevBackend(DevBackendConfig config, BackendSecrets secrets, const std::filesystem::path& certFile,
                       const std::filesystem::path& keyFile, const std::string& statePath)
    : impl(std::make_unique<Impl>(std::move(config), secrets, certFile, keyFile, statePath)) {}

DevBackend::~DevBackend() {
    Stop();
}

void DevBackend::SetLogSink(LogSink sink) {
    impl->logSink = std::move(sink);
}

std::uint16_t DevBackend::Start(std::uint16_t port) {
    if (impl->listener.joinable()) {
        return impl->port;
    }
    const std::string host(HOST);
    const int bound =
        port == 0 ? impl->server.bind_to_any_port(host) : (impl->server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        throw DevBackendError("cannot listen on " + host + ":" + std::to_string(port));
    }
    impl->port = static_cast<std::uint16_t>(bound);
    impl->listenerEnded = false;
    impl->listener = std::thread([this] {
        impl->server.listen_after_bind();
        impl->listenerEnded = true;
    });
    // Stop() only reaches a server that has entered its accept loop, so wait for it here.
    while (!impl->server.is_running() && !impl->listenerEnded) {
        std::this_thread::sleep_for(START_POLL_INTERVAL);
    }
    return impl->port;
}

void DevBackend::Stop() {
    if (!impl || !impl->listener.joinable()) {
        return;
    }
    impl->server.stop();
    impl->listener.join();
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
