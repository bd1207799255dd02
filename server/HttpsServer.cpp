// Sessions, slots and the accept loop of the development backend's listener. Everything runs on the thread
// of Run(), so the slot list needs no lock; Stop() only posts to that thread.
#include "HttpsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <list>
#include <optional>
#include <sstream>

#include "RequestAdmission.h"

namespace kolibri::devbackend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Stream = ssl::stream<tcp::socket>;

constexpr std::size_t READ_CHUNK_BYTES = 4 * 1024;
constexpr std::chrono::milliseconds SWEEP_INTERVAL{50};
constexpr std::chrono::milliseconds MIN_RECHECK{10};
constexpr int HTTP_INTERNAL_ERROR_STATUS = 500;
constexpr unsigned HTTP_1_1 = 11;
constexpr std::string_view REFUSAL_NOTE = "-";

enum class SlotState {
    Handshake,  // accepted, TLS not yet set up
    Idle,       // waiting for the first byte of a request
    Partial,    // part of a request has arrived
    Busy,       // answering
    Closing,    // on its way out; no longer counts as a slot
};

}  // namespace

class HttpsServer::Impl {
  public:
    class Session;

    Impl(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
         HttpsServerLimits limits, HttpHandler handler, HttpObserver observer)
        : limits(limits),
          handler(std::move(handler)),
          observer(std::move(observer)),
          tls(ssl::context::tls_server) {
        SSL_CTX* const context = tls.native_handle();
        const bool loaded = SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
                            SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) == 1 &&
                            SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                            SSL_CTX_check_private_key(context) == 1;
        ERR_clear_error();
        if (!loaded) {
            throw HttpsServerError("cannot load TLS certificate " + certFile.string() + " with key " +
                                   keyFile.string());
        }
        SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
    }

    ~Impl() { destroying = true; }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::uint16_t Bind(const std::string& host, std::uint16_t port) {
        beast::error_code error;
        const asio::ip::address address = asio::ip::make_address_v4(host, error);
        if (error) {
            throw HttpsServerError("not an IPv4 address: " + host);
        }
        const tcp::endpoint endpoint(address, port);
        // Address reuse lets a restart take the port while old connections linger in TIME_WAIT; port
        // sharing (SO_REUSEPORT) is deliberately not asked for, so a busy port is refused.
        if (acceptor.open(endpoint.protocol(), error) ||
            acceptor.set_option(tcp::acceptor::reuse_address(true), error) ||
            acceptor.bind(endpoint, error) || acceptor.listen(limits.listenBacklog, error)) {
            beast::error_code ignored;  // the failure is what the message says, not the close's success
            acceptor.close(ignored);
            throw HttpsServerError("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                   error.message());
        }
        return acceptor.local_endpoint().port();
    }

    void Run() {
        AwaitClient();
        io.run();
    }

    void Stop() {
        asio::post(io, [this] {
            stopping = true;
            beast::error_code ignored;
            acceptor.close(ignored);
            recheck.cancel();
            sweep.cancel();
            for (Session* session : sessions) {
                CloseNow(*session);
            }
        });
    }

    const HttpsServerLimits limits;
    const HttpHandler handler;
    const HttpObserver observer;
    ssl::context tls;

    std::list<Session*>::iterator Enlist(Session* session) {
        // The sweep runs while there are sessions to keep to their deadlines.
        if (!sweeping && !stopping) {
            Sweep();
        }
        return sessions.insert(sessions.end(), session);
    }
    void Forget(std::list<Session*>::iterator slot) {
        if (destroying) {
            return;
        }
        sessions.erase(slot);
        // A waiting client may take the slot now.
        if (recheckPending) {
            recheck.cancel();
        }
    }
    void WakeAdmission() {
        if (recheckPending) {
            recheck.cancel();
        }
    }
    bool Stopping() const { return stopping; }

  private:
    void AwaitClient() {
        if (stopping) {
            return;
        }
        acceptor.async_wait(tcp::acceptor::wait_read, [this](const beast::error_code& error) {
            if (!error && !stopping) {
                Admit();
            }
        });
    }

    // Deadlines are kept by one coarse timer rather than a timer per operation: a request's few reads and
    // writes then cost no timer system calls, and a deadline is met within one sweep interval.
    void Sweep() {
        sweeping = true;
        sweep.expires_after(SWEEP_INTERVAL);
        sweep.async_wait([this](const beast::error_code& error) {
            sweeping = false;
            if (error || stopping) {
                return;
            }
            const Clock::time_point now = Clock::now();
            // Closing a session does not take it off the list: that waits for its handlers to end.
            for (Session* session : sessions) {
                CloseIfExpired(*session, now);
            }
            if (!sessions.empty()) {
                Sweep();
            }
        });
    }

    void Admit();
    bool EvictOne();
    // How long until a slot holding part of a request may give way.
    [[nodiscard]] std::chrono::milliseconds UntilNextEvictable() const;
    static void CloseIfExpired(Session& session, Clock::time_point now);
    static void CloseNow(Session& session);

    // Sessions refer to the list, the context and the timer: all of them outlive the io_context's handlers.
    bool destroying = false;
    std::list<Session*> sessions;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer recheck{io};
    asio::steady_timer sweep{io};
    bool recheckPending = false;
    bool sweeping = false;
    bool stopping = false;
};

class HttpsServer::Impl::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(Impl& server, tcp::socket socket)
        : server(server),
          stream(std::move(socket), server.tls),
          buffer(server.limits.headBytes + server.limits.bodyBytes + READ_CHUNK_BYTES),
          slot(server.Enlist(this)) {}
    ~Session() { server.Forget(slot); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Start() {
        Enter(SlotState::Handshake, Clock::now());
        ExpireAfter(server.limits.handshake);
        stream.async_handshake(ssl::stream_base::server,
                               [self = shared_from_this()](const beast::error_code& error) {
                                   if (!error) {
                                       self->AwaitRequest();
                                   }
                               });
    }

    // Closes the connection at once; every pending operation ends with an error.
    void CloseNow() {
        Enter(SlotState::Closing, Clock::now());
        beast::error_code ignored;
        stream.next_layer().close(ignored);
    }

    // Run by the server's sweep: a slot past its deadline is closed, whatever it waits for.
    void CloseIfExpired(Clock::time_point now) {
        if (now >= deadline) {
            CloseNow();
        }
    }

    [[nodiscard]] SlotState State() const { return state; }
    [[nodiscard]] Clock::time_point Since() const { return since; }

  private:
    void ExpireAfter(std::chrono::milliseconds limit) { deadline = Clock::now() + limit; }

    void Enter(SlotState next, Clock::time_point at) {
        state = next;
        since = at;
    }

    void AwaitRequest() {
        if (server.Stopping()) {
            return CloseNow();
        }
        if (buffer.size() > 0) {
            // The next request began with bytes that came along with the last one: its clock started when
            // they were seen, not when the last response went out, and the slot has held part of a request
            // ever since it last ran empty.
            requestStart = headDoneAt;
            return ReadHead();
        }
        if (served == 0) {
            // A client that has only just connected is about to send its first request: it is given the
            // grace of one in progress, counted from its arrival, not evicted as idle.
            Enter(SlotState::Partial, since);
        } else {
            Enter(SlotState::Idle, Clock::now());
            server.WakeAdmission();
        }
        ExpireAfter(server.limits.idle);
        stream.async_read_some(buffer.prepare(READ_CHUNK_BYTES),
                               [self = shared_from_this()](const beast::error_code& error, std::size_t read) {
                                   if (error) {
                                       return;
                                   }
                                   self->buffer.commit(read);
                                   self->requestStart = Clock::now();
                                   // A first request has been under way since the client arrived.
                                   self->heldSince = self->served == 0 ? self->since : self->requestStart;
                                   self->ReadHead();
                               });
    }

    void ReadHead() {
        Enter(SlotState::Partial, heldSince);
        parser.emplace();
        ApplyLimits(*parser, server.limits);
        lineEnds.emplace(server.limits.headBytes);
        deadline = requestStart + server.limits.request;
        if (lineEnds->Broken(Held(0))) {
            return RefuseLineEnd();
        }
        ParseHead();
    }

    // The last `fresh` bytes the buffer holds; all of them for 0.
    [[nodiscard]] std::string_view Held(std::size_t fresh) const {
        const auto held = buffer.data();
        const std::string_view bytes(static_cast<const char*>(held.data()), held.size());
        return fresh == 0 ? bytes : bytes.substr(bytes.size() - fresh);
    }

    // The head is read one read at a time rather than by Beast's read loop, so that each read's bytes are
    // looked at as they come.
    void ParseHead() {
        beast::error_code error = http::error::need_more;
        if (buffer.size() > 0) {
            error = {};
            buffer.consume(parser->put(buffer.data(), error));
        }
        if (error != http::error::need_more) {
            return OnHead(error);
        }
        if (buffer.size() >= server.limits.headBytes) {
            return OnHead(http::error::header_limit);
        }
        stream.async_read_some(buffer.prepare(READ_CHUNK_BYTES),
                               [self = shared_from_this()](const beast::error_code& error, std::size_t read) {
                                   if (error) {
                                       return;
                                   }
                                   self->buffer.commit(read);
                                   if (self->lineEnds->Broken(self->Held(read))) {
                                       return self->RefuseLineEnd();
                                   }
                                   self->ParseHead();
                               });
    }

    void RefuseLineEnd() {
        headDoneAt = Clock::now();
        Refuse(RefusalForLineEnd());
    }

    void OnHead(const beast::error_code& error) {
        headDoneAt = Clock::now();
        if (error) {
            if (IsRequestFault(error)) {
                Refuse(RefusalForFault(error, buffer.size(), server.limits));
            }
            return;
        }
        Enter(SlotState::Busy, headDoneAt);
        if (const std::optional<Refusal> refusal = RefusalForHead(*parser, server.limits)) {
            return Refuse(*refusal);
        }
        if (parser->is_done()) {
            return Answer();
        }
        // A small body: read within the request's deadline, then dropped.
        Enter(SlotState::Partial, heldSince);
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](const beast::error_code& bodyError, std::size_t) {
                             if (bodyError) {
                                 return;
                             }
                             self->Enter(SlotState::Busy, Clock::now());
                             self->Answer();
                         });
    }

    void Answer() {
        const HttpRequest request = PlainRequest(*parser);
        HttpResponse response;
        try {
            response = server.handler(request);
        } catch (const std::exception&) {
            response = {HTTP_INTERNAL_ERROR_STATUS, "internal error\n", std::string(REFUSAL_NOTE)};
        }
        ++served;
        const bool keepAlive = parser->get().keep_alive() && served < server.limits.requestsPerConnection;
        Write(request, response, keepAlive);
    }

    void Refuse(const Refusal& refusal) {
        // What follows a refused head (an unread body, say) cannot be told from a next request: close.
        Enter(SlotState::Busy, Clock::now());
        Write(PlainRequest(*parser), {refusal.status, refusal.reason + "\n", std::string(REFUSAL_NOTE)},
              false);
    }

    void Write(const HttpRequest& request, const HttpResponse& answer, bool keepAlive) {
        server.observer(request, answer);
        response = {};
        response.version(HTTP_1_1);
        response.result(static_cast<unsigned>(answer.status));
        response.set(http::field::content_type, "text/plain");
        if (answer.status == HTTP_METHOD_NOT_ALLOWED) {
            response.set(http::field::allow, "GET");
        }
        response.keep_alive(keepAlive);
        response.body() = answer.body;
        response.prepare_payload();
        // Serialized whole, so that head and body leave in one TLS record and one segment.
        std::ostringstream serialized;
        serialized << response;
        output = std::move(serialized).str();
        ExpireAfter(server.limits.write);
        asio::async_write(
            stream, asio::buffer(output),
            [self = shared_from_this(), keepAlive](const beast::error_code& error, std::size_t) {
                if (error) {
                    return;
                }
                if (keepAlive) {
                    self->AwaitRequest();
                } else {
                    self->Close();
                }
            });
    }

    // Ends TLS politely, giving the peer a moment to read the last response before the socket goes.
    void Close() {
        Enter(SlotState::Closing, Clock::now());
        server.WakeAdmission();
        ExpireAfter(server.limits.linger);
        stream.async_shutdown([self = shared_from_this()](const beast::error_code&) {
            beast::error_code ignored;
            self->stream.next_layer().close(ignored);
        });
    }

    Impl& server;
    Stream stream;
    Clock::time_point deadline = Clock::time_point::max();
    beast::flat_buffer buffer;
    std::optional<RequestParser> parser;
    std::optional<HeadLineEnds> lineEnds;
    http::response<http::string_body> response;
    std::string output;
    std::size_t served = 0;
    SlotState state = SlotState::Handshake;
    Clock::time_point since;
    Clock::time_point requestStart;
    Clock::time_point headDoneAt;
    Clock::time_point heldSince;  // since the buffer last ran empty
    std::list<Session*>::iterator slot;
};

void HttpsServer::Impl::CloseNow(Session& session) {
    session.CloseNow();
}

void HttpsServer::Impl::CloseIfExpired(Session& session, Clock::time_point now) {
    session.CloseIfExpired(now);
}

void HttpsServer::Impl::Admit() {
    const auto live = std::count_if(sessions.begin(), sessions.end(),
                                    [](const Session* s) { return s->State() != SlotState::Closing; });
    if (static_cast<std::size_t>(live) >= limits.maxConnections && !EvictOne()) {
        // Every slot is answering or has only just begun: the client waits in the listen queue, and is looked
        // at again once a slot frees or gives way.
        recheckPending = true;
        recheck.expires_after(UntilNextEvictable());
        recheck.async_wait([this](const beast::error_code&) {
            recheckPending = false;
            if (!stopping) {
                Admit();
            }
        });
        return;
    }
    acceptor.async_accept([this](const beast::error_code& error, tcp::socket socket) {
        if (!error && !stopping) {
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Session>(*this, std::move(socket))->Start();
        }
        AwaitClient();
    });
}

std::chrono::milliseconds HttpsServer::Impl::UntilNextEvictable() const {
    const Clock::time_point now = Clock::now();
    Clock::time_point next = now + limits.evictAfter;
    for (const Session* session : sessions) {
        const SlotState state = session->State();
        if (state == SlotState::Handshake || state == SlotState::Partial) {
            next = std::min(next, session->Since() + limits.evictAfter);
        }
    }
    return std::max(MIN_RECHECK, std::chrono::ceil<std::chrono::milliseconds>(next - now));
}

bool HttpsServer::Impl::EvictOne() {
    const Clock::time_point now = Clock::now();
    Session* partial = nullptr;
    Session* idle = nullptr;
    for (Session* session : sessions) {
        const SlotState state = session->State();
        const bool holdsPart = state == SlotState::Handshake || state == SlotState::Partial;
        if (holdsPart && now - session->Since() >= limits.evictAfter &&
            (partial == nullptr || session->Since() < partial->Since())) {
            partial = session;
        } else if (state == SlotState::Idle && (idle == nullptr || session->Since() < idle->Since())) {
            idle = session;
        }
    }
    Session* const chosen = partial != nullptr ? partial : idle;
    if (chosen == nullptr) {
        return false;
    }
    chosen->CloseNow();
    return true;
}

HttpsServer::HttpsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                         HttpsServerLimits limits, HttpHandler handler, HttpObserver observer)
    : impl(std::make_unique<Impl>(certFile, keyFile, limits, std::move(handler), std::move(observer))) {}

HttpsServer::~HttpsServer() = default;

std::uint16_t HttpsServer::Bind(const std::string& host, std::uint16_t port) {
    return impl->Bind(host, port);
}

void HttpsServer::Run() {
    impl->Run();
}

void HttpsServer::Stop() {
    impl->Stop();
}

}  // namespace kolibri::devbackend
