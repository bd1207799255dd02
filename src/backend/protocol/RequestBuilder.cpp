// Request assembly: URL, headers and the debug line.
#include "backend/protocol/RequestBuilder.h"

#include "backend/protocol/LogMask.h"
#include "backend/protocol/UrlEscape.h"

namespace Vantor {
namespace {

constexpr std::string_view API_SUFFIX = ".php";
constexpr std::string_view DATA_QUERY = "?d=";
constexpr std::string_view DEBUG_PREFIX = "URL-> ";

// Each value masked on its own: joined, a value holding '&' or '=' could pass for more parameters.
RequestParams MaskedValues(RequestParams params) {
    for (RequestParam& param : params) param.value = MaskEmails(param.value);
    return params;
}

}  // namespace

std::vector<HttpHeader> ProtocolHeaders(const ClientHeaderValues& values) {
    return {{"app", values.app},       {"version", values.version}, {"secret", values.secret},
            {"device", values.device}, {"adid", values.adid},       {"platform", values.platform}};
}

std::string ApiUrl(std::string_view baseUrl, std::string_view api) {
    std::string url(baseUrl);
    url += api;
    url += API_SUFFIX;
    return url;
}

RequestBuilder::RequestBuilder(std::string baseUrl, ClientHeaderValues headerValues, MessageCipher cipher)
    : baseUrl(std::move(baseUrl)), headerValues(std::move(headerValues)), cipher(std::move(cipher)) {}

std::optional<BackendRequest> RequestBuilder::Build(std::string_view api, std::string_view param) const {
    const std::optional<RequestParams> params = ParseParamString(param);
    if (!params) {
        return std::nullopt;
    }
    // The raw parameter string is passed on as log text; Assemble masks it before it reaches the
    // debug line.
    return Assemble(api, *params, param);
}

BackendRequest RequestBuilder::Build(std::string_view api, const RequestParams& params) const {
    // The pairs themselves go in unmasked and only the log text is masked. Assemble masks that
    // text again, which changes nothing already masked.
    return Assemble(api, params, ParamsToQueryText(MaskedValues(params)));
}

BackendRequest RequestBuilder::Assemble(std::string_view api, const RequestParams& params,
                                        std::string_view loggedParams) const {
    BackendRequest request;
    request.url = ApiUrl(baseUrl, api);
    // Without parameters the URL ends at ".php" and carries no "d" value at all, not an encrypted
    // empty object.
    if (!params.empty()) {
        request.url += DATA_QUERY;
        // The order is fixed: JSON, then encryption to Base64, then escaping. Base64 can hold '+',
        // '/' and '=', which must not stand raw in the query value.
        request.url += PercentEscape(cipher.Encrypt(ParamsToJson(params)));
    }
    request.headers = ProtocolHeaders(headerValues);
    // Masked as a whole, so that the parameters are read as the URL's query.
    request.debugLine =
        MaskEmails(std::string(DEBUG_PREFIX) + ApiUrl(baseUrl, api) + "?" + std::string(loggedParams));
    return request;
}

}  // namespace Vantor
