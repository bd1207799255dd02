// A real HTTPS server (cpp-httplib) on 127.0.0.1 and a free port, running on its own threads
// for the lifetime of the object, with enough worker threads for many parallel connections.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kolibri::net::testing {

class LoopbackHttpsServer {
  public:
    using Routes = std::function<void(httplib::Server&)>;

    LoopbackHttpsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                        const Routes& routes, std::size_t workerThreads = 32);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;

  private:
    httplib::SSLServer server_;
    int port_ = -1;
    std::thread thread_;
};

// A port on 127.0.0.1 with nothing listening on it.
int UnusedLoopbackPort();

}  // namespace kolibri::net::testing
