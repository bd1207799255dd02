// A scripted backend for the ad layer's tests: HTTPS on loopback with the harness's pinned certificate and
// cipher, answering each api with the reply JSON the test set for it (encrypted as the backend would).
#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/DevBackendHarness.h"
#include "platform/net/LoopbackHttpsServer.h"

namespace kolibri::test {

class AdBackend {
  public:
    explicit AdBackend(DevBackendHarness& harness);
    AdBackend(const AdBackend&) = delete;
    AdBackend& operator=(const AdBackend&) = delete;

    // The plain reply of `api` from now on; "{}" until set.
    void Reply(const std::string& api, const std::string& json);
    // The decrypted parameters of every request of `api` received so far (null for none), as the backend
    // read them.
    std::vector<nlohmann::json> Received(const std::string& api);

  private:
    std::string ReplyOf(const std::string& api);

    Vantor::MessageCipher cipher;
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    std::map<std::string, std::vector<nlohmann::json>> received;
    net::testing::LoopbackHttpsServer server;
};

}  // namespace kolibri::test
