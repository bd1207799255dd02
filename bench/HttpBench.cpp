// HTTPS client figures over loopback: request round trips per second with and without
// connection reuse, and the main-thread CPU cost of one Poll() with transfers in flight.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ScratchFiles.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SelfSignedCert.h"

namespace {

using kolibri::net::HttpClient;
using kolibri::net::HttpClientOptions;
using kolibri::net::TransferId;

// Each request to /hold blocks one pool thread until release, so this must stay above the largest
// in_flight argument: with 10 held, 22 threads remain.
constexpr std::size_t SERVER_THREADS = 32;
// httplib closes a connection once it has served its maximum number of requests. A limit this high
// keeps reconnects out of the reuse figure.
constexpr std::size_t KEEP_ALIVE_REQUESTS = 1000000;
// A typical encrypted reply: a few hundred bytes of Base64.
const std::string REPLY(344, 'A');

// Requests to /hold wait here until the benchmark lets them go.
class HoldQueue {
  public:
    // Called on a server thread. Counting and waiting happen under one lock, which the wait gives
    // up while it sleeps, so further requests can arrive. The predicate absorbs spurious wake-ups
    // and lets a request that comes after the release return at once.
    void Arrive() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    // Answers without blocking, because the caller has to keep polling its client for the requests
    // to get here at all. The count never goes down, and a count of 0 is met immediately.
    bool AllWaiting(int count) {
        const std::lock_guard lock(mutex_);
        return waiting_ >= count;
    }
    // The release is permanent. The benchmark and the server's destructor may both call it; the
    // second call changes nothing.
    void ReleaseAll() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool released_ = false;
};

// Loopback HTTPS server with its own scratch folder and certificate. /reply answers at once, while
// /hold parks the request in the HoldQueue; both send the same body.
class BenchServer {
  public:
    BenchServer() : folder_(kolibri::bench::MakeScratchFolder()) {
        // Both PEM files must exist before the SSLServer is constructed, since its constructor
        // loads them.
        kolibri::net::SelfSignedCert::Generate().WritePem(CertFile(), folder_ / "key.pem");
        server_ = std::make_unique<httplib::SSLServer>(CertFile().c_str(), (folder_ / "key.pem").c_str());
        // httplib takes ownership of the pool returned here and deletes it when listening ends.
        server_->new_task_queue = [] { return new httplib::ThreadPool(SERVER_THREADS); };
        server_->set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
        // In seconds. An idle kept-alive connection occupies a pool thread until this runs out.
        server_->set_keep_alive_timeout(1);
        // Without it Nagle and delayed ACKs add some 40 ms to every reply.
        server_->set_tcp_nodelay(true);
        server_->Get("/reply", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(REPLY, "text/plain");
        });
        server_->Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            hold_.Arrive();
            response.set_content(REPLY, "text/plain");
        });
        // Binding apart from listening makes the port known before the thread starts, so Url() is
        // valid once the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it.
        while (!server_->is_running()) {
            std::this_thread::yield();
        }
    }
    // The order matters: handlers still parked in Arrive() would keep the pool from finishing and
    // join() from returning, so they are released first. The folder goes last, after the server
    // thread has ended.
    ~BenchServer() {
        hold_.ReleaseAll();
        server_->stop();
        thread_.join();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path CertFile() const { return folder_ / "cert.pem"; }
    // The path must begin with a slash, as it is appended straight after the port number.
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    HoldQueue& Hold() { return hold_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<httplib::SSLServer> server_;
    HoldQueue hold_;
    int port_ = -1;
    std::thread thread_;
};

HttpClientOptions OptionsFor(const BenchServer& server, bool reuse) {
    HttpClientOptions options;
    // The certificate is self-signed, so it serves as its own authority when the client verifies
    // the server.
    options.caFile = server.CertFile();
    options.reuseConnections = reuse;
    return options;
}

// Transfers advance through Poll(), so the loop drives the client itself, yielding to let the
// server's threads run. It has no time limit, and leaves the result in place for Take().
void RunToEnd(HttpClient& client, TransferId id) {
    while (!client.Done(id)) {
        client.Poll();
        std::this_thread::yield();
    }
}

void BM_RoundTrip(benchmark::State& state) {
    BenchServer server;
    HttpClient client(OptionsFor(server, state.range(0) != 0));
    const std::string url = server.Url("/reply");
    for (auto _ : state) {
        const TransferId id = client.Get(url, {{"app", "Kolibri"}, {"version", "7"}});
        RunToEnd(client, id);
        if (!client.Take(id)->ok) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time is used because a round trip is spent largely in server threads and waiting, which the
// main thread's CPU time would miss. Without reuse, each request also pays for a new connection
// and TLS handshake.
BENCHMARK(BM_RoundTrip)->ArgName("reuse")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Main-thread CPU of one Poll() while transfers wait for their replies.
void BM_PollWithTransfersInFlight(benchmark::State& state) {
    BenchServer server;
    HttpClient client(OptionsFor(server, true));
    const int inFlight = static_cast<int>(state.range(0));
    std::vector<TransferId> ids;
    for (int i = 0; i < inFlight; ++i) {
        ids.push_back(client.Get(server.Url("/hold"), {}));
    }
    // Connected, handshaken and sent: only waiting remains.
    while (!server.Hold().AllWaiting(inFlight)) {
        client.Poll();
        std::this_thread::yield();
    }
    for (auto _ : state) {
        client.Poll();
    }
    // Had a transfer finished during the loop, some polls would have been timed with fewer in
    // flight than the argument says.
    if (client.InFlight() != static_cast<std::size_t>(inFlight)) {
        state.SkipWithError("transfers ended early");
    }
    // The held replies are let go and collected only after timing, so their cost stays out of the
    // result.
    server.Hold().ReleaseAll();
    for (const TransferId id : ids) {
        RunToEnd(client, id);
    }
}
// The run with 0 is the baseline; subtracting it from the run with 10 gives the cost of ten
// waiting transfers.
BENCHMARK(BM_PollWithTransfersInFlight)->ArgName("in_flight")->Arg(0)->Arg(10)->Unit(benchmark::kNanosecond);

}  // namespace
