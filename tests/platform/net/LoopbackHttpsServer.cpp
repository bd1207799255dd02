// Starts the server bound to an ephemeral loopback port and stops it on destruction.
#include "platform/net/LoopbackHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kolibri::net::testing {

// Loads the certificate, lets the caller install its routes, binds to a port the system picks and
// then listens on a background thread. The routes go in before that thread exists, so registration
// cannot race with a request. The constructor returns only once the server reports that it is
// running, so its URL can be used at once; the destructor stops the server first and then joins
// the thread.
LoopbackHttpsServer::LoopbackHttpsServer(const std::filesystem::path& certFile,
                                         const std::filesystem::path& keyFile, const Routes& routes,
                                         std::size_t workerThreads)
    : server_(certFile.c_str(), keyFile.c_str()) {
    if (!server_.is_valid()) {
        throw std::runtime_error("test server: cannot load " + certFile.string());
    }
    // The server takes ownership of the pool returned here and deletes it when listening ends.
    server_.new_task_queue = [workerThreads] { return new httplib::ThreadPool(workerThreads); };
    // Short keep-alive so that stopping does not wait long for idle connections.
    server_.set_keep_alive_timeout(1);
    server_.set_keep_alive_max_count(1000);
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("test server: cannot bind to 127.0.0.1");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            server_.stop();
            thread_.join();
            throw std::runtime_error("test server: did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    server_.stop();
    thread_.join();
}

std::string LoopbackHttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialising leaves sin_port at 0, which asks bind for any free port; getsockname then
    // reads back the one chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free loopback port");
    }
    ::close(fd);
    // The socket API keeps ports in network byte order: 8080 is stored as the bytes 0x1F 0x90.
    return ntohs(address.sin_port);
}

}  // namespace kolibri::net::testing
