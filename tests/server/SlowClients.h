// Clients that each hold a request open by sending a little every so often: every drip completes the request
// they hold and starts the next, so no request outlives the server's deadline and none of them ever idles.
// They hold their slots until the server closes them to make room.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "RawTlsClient.h"

namespace kolibri::devbackend::testing {

class SlowClients {
  public:
    SlowClients(std::uint16_t port, const std::filesystem::path& caFile, std::size_t count,
                std::chrono::milliseconds interval) {
        for (std::size_t i = 0; i < count; ++i) {
            auto client = std::make_unique<RawTlsClient>(port, caFile);
            if (client->Connected() && client->Send("GET /drip HTTP/1.1\r\n"))
                clients.push_back(std::move(client));
        }
        thread = std::thread([this, interval] {
            while (!stop) {
                std::this_thread::sleep_for(interval);
                for (auto& client : clients) {
                    if (client && !client->Send("\r\nGET /drip HTTP/1.1\r\n")) client.reset();
                }
            }
        });
    }
    ~SlowClients() {
        stop = true;
        thread.join();
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    // How many connected and began dripping.
    [[nodiscard]] std::size_t Started() const { return clients.size(); }

  private:
    std::vector<std::unique_ptr<RawTlsClient>> clients;
    std::atomic<bool> stop = false;
    std::thread thread;
};

}  // namespace kolibri::devbackend::testing
