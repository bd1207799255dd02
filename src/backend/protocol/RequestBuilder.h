// Builds one backend request: the URL (with the encrypted, escaped "d" query value when there are
// parameters), the six protocol headers in their fixed order, and the masked "URL-> " line for debug logging.
// No I/O: the HTTP client sends what this returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/MessageCipher.h"
#include "backend/protocol/RequestParams.h"

namespace Vantor {

// Values of the protocol headers, given by the caller (build constants, deployment settings, device
// identity).
struct ClientHeaderValues {
    std::string app;
    std::string version;
    std::string secret;
    std::string device;
    std::string adid;
    std::string platform;
};

struct HttpHeader {
    std::string name;
    std::string value;
};

struct BackendRequest {
    std::string url;
    std::vector<HttpHeader> headers;
    // Never carries secret, key or IV; e-mail addresses are masked.
    std::string debugLine;
};

// "app", "version", "secret", "device", "adid", "platform", in this order.
[[nodiscard]] std::vector<HttpHeader> ProtocolHeaders(const ClientHeaderValues& values);

// baseUrl + api + ".php"; baseUrl ends with "/".
[[nodiscard]] std::string ApiUrl(std::string_view baseUrl, std::string_view api);

class RequestBuilder {
  public:
    RequestBuilder(std::string baseUrl, ClientHeaderValues headerValues, MessageCipher cipher);

    // From a parameter string; empty optional when a pair lacks '=' (the request is abandoned).
    [[nodiscard]] std::optional<BackendRequest> Build(std::string_view api, std::string_view param) const;

    // From key/value pairs, so user text can never split into further pairs; same JSON as the string form.
    [[nodiscard]] BackendRequest Build(std::string_view api, const RequestParams& params) const;

  private:
    [[nodiscard]] BackendRequest Assemble(std::string_view api, const RequestParams& params,
                                          std::string_view loggedParams) const;

    std::string baseUrl;
    ClientHeaderValues headerValues;
    MessageCipher cipher;
};

}  // namespace Vantor
