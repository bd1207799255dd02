// The scripted backend's routes: "/api/<name>.php" answers with the reply set for <name>.
#include "ads/AdBackend.h"

namespace kolibri::test {

// The server is the last member declared, so the cipher, mutex and maps exist before its handler
// can run, and they outlive it on destruction.
AdBackend::AdBackend(DevBackendHarness& harness)
    : cipher(harness.Cipher()),
      server(harness.Cert().certFile, harness.Cert().keyFile, [this](httplib::Server& routes) {
          routes.Get(R"(/api/(\w+)\.php)",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         const std::string api = request.matches[1];
                         nlohmann::json params;
                         if (request.has_param("d")) {
                             const auto plain = cipher.Decrypt(request.get_param_value("d"));
                             // With exceptions off, malformed JSON gives a discarded value instead
                             // of throwing inside the handler. Parameters that fail to decrypt are
                             // recorded as the string "undecryptable", and a request without "d"
                             // as null.
                             params = plain ? nlohmann::json::parse(*plain, nullptr, false)
                                            : nlohmann::json("undecryptable");
                         }
                         {
                             // The inner block releases the mutex before ReplyOf locks it again;
                             // std::mutex is not recursive, so holding it across that call would
                             // deadlock.
                             const std::lock_guard lock(mutex);
                             received[api].push_back(params);
                         }
                         response.set_content(cipher.Encrypt(ReplyOf(api)), "text/plain");
                     });
      }) {
    harness.PointAt(server.Port());
}

void AdBackend::Reply(const std::string& api, const std::string& json) {
    const std::lock_guard lock(mutex);
    replies[api] = json;
}

std::vector<nlohmann::json> AdBackend::Received(const std::string& api) {
    const std::lock_guard lock(mutex);
    // Returns a copy made under the lock; an api not yet asked for gets an empty list.
    return received[api];
}

std::string AdBackend::ReplyOf(const std::string& api) {
    const std::lock_guard lock(mutex);
    const auto it = replies.find(api);
    return it == replies.end() ? "{}" : it->second;
}

}  // namespace kolibri::test
