// Sockets, TLS and threads of the development backend's listener. Every socket is non-blocking and every
// wait is a poll with a deadline that also watches the connection's interrupt, so stopping the server or
// evicting an idle connection never waits on a silent peer.
#include "TlsHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kolibri::devbackend {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t READ_CHUNK_BYTES = 16 * 1024;
constexpr int LISTEN_BACKLOG = 64;
// idleSince of a connection that is in the middle of a request.
constexpr std::int64_t BUSY = -1;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    void Reset(int other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = other;
    }
    [[nodiscard]] int Get() const { return fd; }

  private:
    int fd;
};

// Once raised, wakes every poll that watches it, for good.
class Interrupt {
  public:
    Interrupt() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (fd.Get() < 0) {
            throw TlsServerError("cannot create an event descriptor");
        }
    }
    void Raise() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd.Get(), &one, sizeof(one));
    }
    [[nodiscard]] int Fd() const { return fd.Get(); }

  private:
    FileDescriptor fd;
};

struct ContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct TlsDeleter {
    void operator()(SSL* tls) const { SSL_free(tls); }
};

std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX));
}

// True when `events` arrived on the socket (or it failed, which the next read or write reports); false on
// the deadline or the interrupt.
bool WaitFor(int socket, short events, Clock::time_point deadline, int interrupt) {
    for (;;) {
        std::array<pollfd, 2> fds{{{socket, events, 0}, {interrupt, POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), MillisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0 && fds[1].revents == 0;
    }
}

// A peer that closes while a response is written must not kill the process: the write just fails.
void IgnoreBrokenPipesOnThisThread() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

// One TLS stream over a non-blocking socket.
class TlsStream {
  public:
    TlsStream(SSL* tls, int socket, int interrupt) : tls(tls), socket(socket), interrupt(interrupt) {}

    bool Handshake(Clock::time_point deadline) {
        return Retry([this] { return SSL_accept(tls); }, deadline) > 0;
    }

    // Bytes read (> 0), or 0 when the peer closed, failed, the deadline passed or the interrupt came.
    int Read(char* buffer, std::size_t size, Clock::time_point deadline) {
        const int length = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
        return std::max(0, Retry([&] { return SSL_read(tls, buffer, length); }, deadline));
    }

    bool WriteAll(std::string_view data, Clock::time_point deadline) {
        while (!data.empty()) {
            const int length = static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX));
            const int written = Retry([&] { return SSL_write(tls, data.data(), length); }, deadline);
            if (written <= 0) {
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // Sends close_notify, ends our direction, then reads and drops what the peer still sends for a while.
    void Close(Clock::time_point lingerUntil, std::size_t lingerBytes) {
        SSL_shutdown(tls);
        ERR_clear_error();
        ::shutdown(socket, SHUT_WR);
        std::array<char, READ_CHUNK_BYTES> sink{};
        for (std::size_t dropped = 0; dropped < lingerBytes;) {
            const ssize_t received = ::recv(socket, sink.data(), sink.size(), 0);
            if (received > 0) {
                dropped += static_cast<std::size_t>(received);
            } else if (received == 0 || (errno != EAGAIN && errno != EINTR) ||
                       !WaitFor(socket, POLLIN, lingerUntil, interrupt)) {
                break;
            }
        }
    }

  private:
    template <class Call>
    int Retry(const Call& call, Clock::time_point deadline) {
        for (;;) {
            const int result = call();
            if (result > 0) {
                return result;
            }
            const int error = SSL_get_error(tls, result);
            const short events = error == SSL_ERROR_WANT_READ    ? POLLIN
                                 : error == SSL_ERROR_WANT_WRITE ? POLLOUT
                                                                 : 0;
            // OpenSSL's error queue is per thread: a failure must not linger into the next connection.
            ERR_clear_error();
            if (events == 0 || !WaitFor(socket, events, deadline, interrupt)) {
                return -1;
            }
        }
    }

    SSL* tls;
    int socket;
    int interrupt;
};

// One accepted connection: its thread, its interrupt and since when it idles.
struct Slot {
    Interrupt interrupt;
    std::atomic<std::int64_t> idleSince{NowNanoseconds()};
    std::atomic<bool> evicted{false};
    std::atomic<bool> done{false};
    std::thread thread;
};

}  // namespace

class TlsHttpServer::Impl {
  public:
    Impl(const std::filesystem::path& certFile, const std::filesystem::path& keyFile, TlsServerLimits limits,
         ConnectionFactory factory)
        : limits(limits), factory(std::move(factory)), context(SSL_CTX_new(TLS_server_method())) {
        const bool loaded =
            context && SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) == 1 &&
            SSL_CTX_use_certificate_chain_file(context.get(), certFile.c_str()) == 1 &&
            SSL_CTX_use_PrivateKey_file(context.get(), keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
            SSL_CTX_check_private_key(context.get()) == 1;
        ERR_clear_error();
        if (!loaded) {
            throw TlsServerError("cannot load TLS certificate " + certFile.string() + " with key " +
                                 keyFile.string());
        }
        SSL_CTX_set_options(context.get(), SSL_OP_NO_RENEGOTIATION);
        SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    }

    std::uint16_t Bind(const std::string& host, std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
            throw TlsServerError("not an IPv4 address: " + host);
        }
        listener.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        // Address reuse lets a restart take the port while old connections linger in TIME_WAIT; port
        // sharing (SO_REUSEPORT) is deliberately not asked for, so a busy port is refused.
        const int on = 1;
        socklen_t length = sizeof(address);
        if (listener.Get() < 0 ||
            ::setsockopt(listener.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
            ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener.Get(), LISTEN_BACKLOG) != 0 ||
            ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            listener.Reset(-1);
            throw TlsServerError("cannot listen on " + host + ":" + std::to_string(port));
        }
        return ntohs(address.sin_port);
    }

    void Run() {
        while (listener.Get() >= 0) {
            std::array<pollfd, 2> fds{{{listener.Get(), POLLIN, 0}, {stop.Fd(), POLLIN, 0}}};
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
                break;
            }
            if (fds[1].revents != 0) {
                break;
            }
            const int socket = ::accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket >= 0) {
                Admit(socket);
            }
        }
        // New clients are refused from here on instead of waiting in the listen queue.
        listener.Reset(-1);
        EndAllConnections();
    }

    void Stop() { stop.Raise(); }

  private:
    void Admit(int socket) {
        ReapEnded();
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        const std::lock_guard lock(mutex);
        const auto live =
            std::count_if(slots.begin(), slots.end(), [](const auto& s) { return !s->evicted; });
        if (static_cast<std::size_t>(live) >= limits.maxConnections && !EvictLongestIdle()) {
            // Every connection is in the middle of a request, each bounded by the request limit.
            ::close(socket);
            return;
        }
        try {
            Slot& slot = *slots.emplace_back(std::make_unique<Slot>());
            try {
                slot.thread = std::thread([this, &slot, socket] {
                    Serve(slot, socket);
                    slot.done = true;
                });
            } catch (const std::system_error&) {
                slots.pop_back();
                throw;
            }
        } catch (const std::exception&) {
            // Out of descriptors or threads: this client is turned away, the others go on.
            ::close(socket);
        }
    }

    // Called with the mutex held.
    bool EvictLongestIdle() {
        Slot* longest = nullptr;
        for (const auto& slot : slots) {
            const std::int64_t since = slot->idleSince;
            if (!slot->evicted && since != BUSY && (longest == nullptr || since < longest->idleSince)) {
                longest = slot.get();
            }
        }
        if (longest == nullptr) {
            return false;
        }
        longest->evicted = true;
        longest->interrupt.Raise();
        return true;
    }

    void ReapEnded() {
        std::list<std::unique_ptr<Slot>> ended;
        {
            const std::lock_guard lock(mutex);
            for (auto it = slots.begin(); it != slots.end();) {
                const auto next = std::next(it);
                if ((*it)->done) {
                    ended.splice(ended.end(), slots, it);
                }
                it = next;
            }
        }
        for (const auto& slot : ended) {
            slot->thread.join();
        }
    }

    void EndAllConnections() {
        std::list<std::unique_ptr<Slot>> all;
        {
            const std::lock_guard lock(mutex);
            all.swap(slots);
        }
        for (const auto& slot : all) {
            slot->interrupt.Raise();
        }
        for (const auto& slot : all) {
            slot->thread.join();
        }
    }

    void Serve(Slot& slot, int fd) {
        const FileDescriptor socket(fd);
        IgnoreBrokenPipesOnThisThread();
        const std::unique_ptr<SSL, TlsDeleter> tls(SSL_new(context.get()));
        if (!tls || SSL_set_fd(tls.get(), fd) != 1) {
            ERR_clear_error();
            return;
        }
        TlsStream stream(tls.get(), fd, slot.interrupt.Fd());
        if (!stream.Handshake(Clock::now() + limits.handshake)) {
            return;
        }
        HttpConnection http = factory();
        std::array<char, READ_CHUNK_BYTES> buffer{};
        Clock::time_point requestStart = Clock::now();
        for (;;) {
            const bool midRequest = http.MidRequest();
            slot.idleSince = midRequest ? BUSY : NowNanoseconds();
            const Clock::time_point deadline =
                midRequest ? requestStart + limits.request : Clock::now() + limits.idle;
            const int received = stream.Read(buffer.data(), buffer.size(), deadline);
            if (received <= 0) {
                break;
            }
            slot.idleSince = BUSY;
            http.Receive(std::string_view(buffer.data(), static_cast<std::size_t>(received)));
            const std::string output = http.TakeOutput();
            // Whatever is held now belongs to a request that has just begun.
            if (!midRequest || !output.empty()) {
                requestStart = Clock::now();
            }
            if (!stream.WriteAll(output, Clock::now() + limits.write)) {
                return;
            }
            if (http.Closing()) {
                break;
            }
        }
        stream.Close(Clock::now() + limits.linger, limits.lingerBytes);
    }

    const TlsServerLimits limits;
    const ConnectionFactory factory;
    const std::unique_ptr<SSL_CTX, ContextDeleter> context;
    FileDescriptor listener;
    Interrupt stop;
    std::mutex mutex;
    std::list<std::unique_ptr<Slot>> slots;
};

TlsHttpServer::TlsHttpServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                             TlsServerLimits limits, ConnectionFactory factory)
    : impl(std::make_unique<Impl>(certFile, keyFile, limits, std::move(factory))) {}

TlsHttpServer::~TlsHttpServer() = default;

std::uint16_t TlsHttpServer::Bind(const std::string& host, std::uint16_t port) {
    return impl->Bind(host, port);
}

void TlsHttpServer::Run() {
    impl->Run();
}

void TlsHttpServer::Stop() {
    impl->Stop();
}

}  // namespace kolibri::devbackend
