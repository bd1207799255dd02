// A TLS client that writes exactly the bytes a test gives it and reads responses as they come, for requests
// no well-behaved HTTP client would send (other methods, huge heads, announced but unsent bodies) and for
// connections held open and idle.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kolibri::devbackend::testing {

class RawTlsClient {
  public:
    // Connects and completes the handshake, trusting only caFile.
    RawTlsClient(std::uint16_t port, const std::filesystem::path& caFile)
        : context(SSL_CTX_new(TLS_client_method())) {
        // Writing to a connection the server has closed must fail the write, not end the test binary.
        ::signal(SIGPIPE, SIG_IGN);
        SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr);
        SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            return;
        }
        timeval limit{READ_LIMIT_SECONDS, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        tls.reset(SSL_new(context.get()));
        SSL_set_fd(tls.get(), socket);
        connected = SSL_connect(tls.get()) == 1;
        ERR_clear_error();
    }
    ~RawTlsClient() {
        tls.reset();
        if (socket >= 0) ::close(socket);
    }
    RawTlsClient(const RawTlsClient&) = delete;
    RawTlsClient& operator=(const RawTlsClient&) = delete;

    [[nodiscard]] bool Connected() const { return connected; }

    // False once the server has closed the connection.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const int written = SSL_write(tls.get(), bytes.data(), static_cast<int>(bytes.size()));
            if (written <= 0) {
                ERR_clear_error();
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // One response: its head and as much body as Content-Length announces. Empty when the connection ended
    // (or nothing came within the read limit) first.
    std::string ReadResponse() {
        while (received.find("\r\n\r\n") == std::string::npos) {
            if (!ReadMore()) return {};
        }
        const std::size_t headEnd = received.find("\r\n\r\n") + 4;
        const std::size_t lengthAt = received.find("Content-Length: ");
        const std::size_t length = lengthAt < headEnd ? std::stoul(received.substr(lengthAt + 16)) : 0;
        while (received.size() < headEnd + length) {
            if (!ReadMore()) return {};
        }
        std::string response = received.substr(0, headEnd + length);
        received.erase(0, headEnd + length);
        return response;
    }

    // The status of the next response; 0 when none came.
    int ReadStatus() {
        const std::string response = ReadResponse();
        return response.size() > 12 ? std::stoi(response.substr(9, 3)) : 0;
    }

    // True while the server has neither sent anything nor closed: the connection waits, open.
    bool OpenAndQuiet() const {
        pollfd waiting{socket, POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 0;
    }

    // True when the server closes the connection within a few seconds (it delivers an end of stream at
    // once). TLS records that carry no data (a session ticket) are read past without waiting on them.
    bool ClosedByServer() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(CLOSE_WAIT_MS);
        const int flags = ::fcntl(socket, F_GETFL);
        ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
        bool closed = false;
        for (auto now = std::chrono::steady_clock::now(); now < until;
             now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
            char byte = 0;
            const int read = SSL_read(tls.get(), &byte, 1);
            const int error = read > 0 ? SSL_ERROR_NONE : SSL_get_error(tls.get(), read);
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_READ) continue;
            closed = read <= 0;
            break;
        }
        ::fcntl(socket, F_SETFL, flags);
        return closed;
    }

  private:
    static constexpr long READ_LIMIT_SECONDS = 20;
    static constexpr int CLOSE_WAIT_MS = 5000;

    bool ReadMore() {
        char buffer[4096];
        const int read = SSL_read(tls.get(), buffer, sizeof(buffer));
        if (read <= 0) {
            ERR_clear_error();
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(read));
        return true;
    }

    struct ContextDeleter {
        void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
    };
    struct TlsDeleter {
        void operator()(SSL* s) const { SSL_free(s); }
    };
    std::unique_ptr<SSL_CTX, ContextDeleter> context;
    std::unique_ptr<SSL, TlsDeleter> tls;
    int socket = -1;
    bool connected = false;
    std::string received;
};

}  // namespace kolibri::devbackend::testing
