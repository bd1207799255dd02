// The one client of the backend: a call names an api and its parameters; they travel as encrypted JSON in
// one HTTPS GET with the six protocol headers, and the decrypted reply reaches the callback, on the main
// thread, only when the call succeeded. Failures are logged and absorbed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/protocol/RequestBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"
#include "platform/net/HttpClient.h"

namespace Vantor {

class Server : public kolibri::Component, public kolibri::Singleton<Server> {
  public:
    static constexpr int VERSION = 7;
    static constexpr const char* APP = "Kolibri";
    static constexpr const char* PLATFORM = "0";

    bool debug = false;
    std::string deviceID;
    std::string advertiseID;
    // Transfer limits, read at start: the platform's generous defaults; a scene (or a test) may shorten them.
    int connectTimeoutSeconds = static_cast<int>(kolibri::net::HttpClientOptions{}.connectTimeoutSeconds);
    int stallSeconds = static_cast<int>(kolibri::net::HttpClientOptions{}.stallSeconds);
    int transferSeconds = static_cast<int>(kolibri::net::HttpClientOptions{}.transferSeconds);
    // How long a frame of a run that must repeat may wait for the transfers in flight (never longer than
    // the transfer limit): a loaded machine's backend answers within it, one that does not answer does not.
    float repeatWaitSeconds = 5.0f;

    template <class F>
    void Fields(F& f) {
        f("debug", debug);
        f("connectTimeoutSeconds", connectTimeoutSeconds);
        f("stallSeconds", stallSeconds);
        f("transferSeconds", transferSeconds);
        f("repeatWaitSeconds", repeatWaitSeconds);
    }

    using Callback = std::function<void(const std::string& reply)>;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // `param` is "key=value&key=value" as the callers build it; a pair without "=" abandons the call.
    void Get(const std::string& api, const std::string& param, Callback cb = {});
    // For values that come from the user: pairs can never split or add keys.
    void Get(const std::string& api, const RequestParams& params, Callback cb = {});

    std::string Encrypt(const std::string& text) const;
    std::optional<std::string> Decrypt(const std::string& base64) const;
    const std::string& AdvertisingID() const { return advertiseID; }
    std::size_t InFlight() const { return client ? client->InFlight() : 0; }
    // Waits, up to RepeatWaitBudget() seconds, until no transfer is in flight; true when none is left.
    bool AwaitTransfers();
    double RepeatWaitBudget() const;
    bool Ready() const { return builder != nullptr; }

  private:
    void Send(const std::string& api, const std::optional<BackendRequest>& request,
              const std::string& plainJson, Callback cb);
    kolibri::Routine RequestGet(std::string api, kolibri::net::TransferId id, Callback cb);

    std::unique_ptr<kolibri::net::HttpClient> client;
    std::unique_ptr<RequestBuilder> builder;
    std::unique_ptr<MessageCipher> cipher;
};

}  // namespace Vantor
