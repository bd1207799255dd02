// A minimal TLS server on 127.0.0.1 that hands each connection's raw request head to a
// scripted reply, for what a normal HTTP server cannot show or do: the exact header order
// on the wire, a reply cut off mid-body, a connection reset.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kolibri::net::testing {

class RawTlsServer {
  public:
    // Gets the TLS stream and its socket after the request head has been read.
    using Reply = std::function<void(SSL* tls, int socket)>;

    RawTlsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile, Reply reply);
    ~RawTlsServer();
    RawTlsServer(const RawTlsServer&) = delete;
    RawTlsServer& operator=(const RawTlsServer&) = delete;

    std::string Url(const std::string& path) const;
    // Request heads received so far, each up to and including the blank line.
    std::vector<std::string> Requests() const;

    // Replies used by the tests.
    static Reply Ok(std::string body);
    static Reply ResetAfterPartOfTheBody();
    static Reply CloseAfterPartOfTheBody();
    // Announces `bytes` of body and sends them one at a time, `interval` apart, until done or the client
    // leaves: never stalled, never finished in good time.
    static Reply Trickle(std::size_t bytes, std::chrono::milliseconds interval);

  private:
    void Serve();
    void ServeOne(int socket);

    struct ContextDeleter {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };
    std::unique_ptr<SSL_CTX, ContextDeleter> context_;
    Reply reply_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A socket that accepts TCP connections (through the kernel backlog) but never answers,
// so a TLS handshake with it never completes.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::string Url(const std::string& path) const;

  private:
    int listener_ = -1;
    int port_ = -1;
};

}  // namespace kolibri::net::testing
