// The protocol logic of the development backend, free of HTTP: checks the headers, decrypts and parses "d",
// runs one of the five apis against the configuration and the store, and encrypts the reply.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "BackendSecrets.h"
#include "BackendStore.h"
#include "DevBackendConfig.h"
#include "backend/protocol/MessageCipher.h"

namespace kolibri::devbackend {

inline constexpr int HTTP_OK = 200;
inline constexpr int HTTP_BAD_REQUEST = 400;
inline constexpr int HTTP_FORBIDDEN = 403;
inline constexpr int HTTP_NOT_FOUND = 404;
inline constexpr int HTTP_INTERNAL_ERROR = 500;

struct ApiRequest {
    std::string api;  // path name without ".php"
    std::string app;
    std::string version;
    std::string secret;
    std::string device;
    std::optional<std::string> data;  // the "d" query value, percent-decoding already undone
};

struct ApiResponse {
    int status = HTTP_OK;
    std::string body;  // Base64 of the encrypted reply JSON for 200, a short plain-text reason otherwise
    std::string note;  // outcome for the log line; e-mails masked, never a secret
};

// Seconds since the Unix epoch.
using SecondsClock = std::function<std::int64_t()>;

[[nodiscard]] std::int64_t SystemSeconds();

class ApiHandler {
  public:
    ApiHandler(DevBackendConfig config, const BackendSecrets& secrets, BackendStore& store,
               SecondsClock clock = SystemSeconds);

    // Never throws: store failures become a 500 response.
    [[nodiscard]] ApiResponse Handle(const ApiRequest& request);

  private:
    struct Call;  // an admitted request: headers checked, "d" parsed

    [[nodiscard]] ApiResponse GameInfo(const Call& call);
    [[nodiscard]] ApiResponse GameAds(const Call& call);
    [[nodiscard]] ApiResponse AdRequestInfo(const Call& call);
    [[nodiscard]] ApiResponse VerificationRequest(const Call& call);
    [[nodiscard]] ApiResponse VerificationConfirm(const Call& call);

    [[nodiscard]] ApiResponse Reply(const Call& call, const std::string& bodyJson,
                                    std::string_view outcome) const;
    [[nodiscard]] std::int32_t ViewsLeft(const Call& call);

    DevBackendConfig config;
    std::string secret;
    Vantor::MessageCipher cipher;
    BackendStore& store;
    SecondsClock clock;
};

}  // namespace kolibri::devbackend
