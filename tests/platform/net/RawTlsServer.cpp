// Sequential accept loop: handshake, read the request head, run the scripted reply, close.
#include "platform/net/RawTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace kolibri::net::testing {
namespace {

// Serves one TLS connection at a time from a single background thread. The constructor loads the
// certificate and key, opens the listening socket and starts the thread; Serve() polls for clients
// and ServeOne() does the handshake, stores the request head and hands the stream to the reply
// chosen by the test. The replies differ in how much of the announced body they send and how they
// end the connection. Only the stop flag and the stored request heads are shared with the test's
// thread, the first as an atomic, the second under a mutex.
constexpr int BACKLOG = 16;
// Upper bound on how long the destructor waits for an idle server thread to notice the stop flag.
constexpr int ACCEPT_WAKE_MS = 20;
// A client that connects and then says nothing must not hold the server thread for ever.
constexpr timeval CLIENT_SILENCE_LIMIT{5, 0};
constexpr std::size_t PARTIAL_BODY_BYTES = 100;
// Must stay larger than PARTIAL_BODY_BYTES, so that a cut-off reply is 900 bytes short of its
// Content-Length.
constexpr std::size_t ANNOUNCED_BODY_BYTES = 1000;
// Lets the client read what was sent before the connection is cut.
constexpr auto DELIVERY_PAUSE = std::chrono::milliseconds(200);

std::pair<int, int> ListenOnLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, BACKLOG) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("raw test server: cannot listen on 127.0.0.1");
    }
    return {fd, ntohs(address.sin_port)};
}

std::string LoopbackUrl(int port, const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(port) + path;
}

void WriteText(SSL* tls, std::string_view text) {
    SSL_write(tls, text.data(), static_cast<int>(text.size()));
}

std::string HeadAnnouncing(std::size_t bodyBytes) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bodyBytes) +
           "\r\nConnection: close\r\n\r\n";
}

}  // namespace

RawTlsServer::RawTlsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                           Reply reply)
    : context_(SSL_CTX_new(TLS_server_method())), reply_(std::move(reply)) {
    if (!context_ || SSL_CTX_use_certificate_chain_file(context_.get(), certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("raw test server: cannot load " + certFile.string());
    }
    // The socket already listens before the thread starts, so a client that connects right after
    // construction waits in the backlog instead of being refused.
    std::tie(listener_, port_) = ListenOnLoopback();
    thread_ = std::thread([this] { Serve(); });
}

RawTlsServer::~RawTlsServer() {
    // The flag has to be set before the join, or Serve() would never leave its loop; the listener
    // is closed last because the thread polls it until then.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string RawTlsServer::Url(const std::string& path) const {
    return LoopbackUrl(port_, path);
}

std::vector<std::string> RawTlsServer::Requests() const {
    // Returns a copy made under the lock, so the caller can inspect it while the server thread
    // appends more.
    const std::lock_guard lock(mutex_);
    return requests_;
}

void RawTlsServer::Serve() {
    // A reply written after the client has left must fail, not kill the test process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // The mask applies to this thread only. With the signal blocked, a write to a closed
    // connection returns an error that SSL_write reports.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Zero means the wait timed out and a negative value means it failed; both go back to
        // check the stop flag.
        if (::poll(&waiting, 1, ACCEPT_WAKE_MS) <= 0) {
            continue;
        }
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket >= 0) {
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &CLIENT_SILENCE_LIMIT,
                         sizeof(CLIENT_SILENCE_LIMIT));
            ServeOne(socket);
            ::close(socket);
        }
    }
}

void RawTlsServer::ServeOne(int socket) {
    // SSL_set_fd does not hand over the socket, so freeing this object leaves the descriptor open
    // for Serve() to close.
    const std::unique_ptr<SSL, decltype(&SSL_free)> tls(SSL_new(context_.get()), &SSL_free);
    SSL_set_fd(tls.get(), socket);
    // A client that rejects the certificate usually ends here, so it leaves no entry in
    // Requests().
    if (SSL_accept(tls.get()) != 1) {
        return;
    }
    std::string head;
    char buffer[4096];
    // Searches everything received so far, so a blank line split between two reads is still found.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const int received = SSL_read(tls.get(), buffer, sizeof(buffer));
        if (received <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(received));
    }
    {
        // Stored before the reply runs, so a client that has its answer can rely on finding its
        // request in Requests(). The lock is released first, as a reply may take long.
        const std::lock_guard lock(mutex_);
        requests_.push_back(head);
    }
    reply_(tls.get(), socket);
}

RawTlsServer::Reply RawTlsServer::Ok(std::string body) {
    return [body = std::move(body)](SSL* tls, int) {
        WriteText(tls, HeadAnnouncing(body.size()) + body);
        SSL_shutdown(tls);
    };
}

RawTlsServer::Reply RawTlsServer::ResetAfterPartOfTheBody() {
    return [](SSL* tls, int socket) {
        // There is no SSL_shutdown in this reply: the connection ends when Serve() closes the
        // socket, and the linger option set below takes effect at that close.
        WriteText(tls, HeadAnnouncing(ANNOUNCED_BODY_BYTES) + std::string(PARTIAL_BODY_BYTES, 'x'));
        std::this_thread::sleep_for(DELIVERY_PAUSE);
        // Linger with a zero time-out turns the close into a TCP reset.
        const linger abort{1, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    };
}

RawTlsServer::Reply RawTlsServer::CloseAfterPartOfTheBody() {
    return [](SSL* tls, int) {
        WriteText(tls, HeadAnnouncing(ANNOUNCED_BODY_BYTES) + std::string(PARTIAL_BODY_BYTES, 'x'));
        std::this_thread::sleep_for(DELIVERY_PAUSE);
        // Sends the TLS close notification, so the client sees an orderly end after 100 of 1000
        // announced bytes, not a reset.
        SSL_shutdown(tls);
    };
}

RawTlsServer::Reply RawTlsServer::Trickle(std::size_t bytes, std::chrono::milliseconds interval) {
    return [bytes, interval](SSL* tls, int) {
        WriteText(tls, HeadAnnouncing(bytes));
        for (std::size_t sent = 0; sent < bytes; ++sent) {
            // The pause comes before each byte, the first included: 50 bytes at 100 ms take about
            // 5 seconds.
            std::this_thread::sleep_for(interval);
            if (SSL_write(tls, "t", 1) <= 0) {
                return;
            }
        }
        SSL_shutdown(tls);
    };
}

SilentListener::SilentListener() {
    std::tie(listener_, port_) = ListenOnLoopback();
}

SilentListener::~SilentListener() {
    ::close(listener_);
}

std::string SilentListener::Url(const std::string& path) const {
    return LoopbackUrl(port_, path);
}

}  // namespace kolibri::net::testing
