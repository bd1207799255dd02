// The five apis. Transport-level faults (unknown api, wrong secret or app, missing or unreadable "d") get an
// HTTP error status; a well-formed request that the backend refuses gets an encrypted reply with "success"
// "no".
#include "ApiHandler.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>

#include "LogText.h"
#include "backend/protocol/LogMask.h"

namespace kolibri::devbackend {
namespace {

using nlohmann::json;

// Turns one ApiRequest into one ApiResponse without touching HTTP. Handle checks the api name,
// then secret, app, version, "d" and device, in that order, and a failed check ends in Refuse with
// a plain-text reason. What passes is packed into a Call, which the chosen api function reads
// together with the configuration and the store. The api functions extend the JSON from BaseReply
// and hand it to Reply, which encrypts it and composes the log note. The store is held by
// reference, so it must outlive the handler.
constexpr std::string_view YES = "yes";
constexpr std::string_view NO = "no";

// CRYPTO_memcmp takes the same time wherever the first difference lies, so the response time does
// not tell how many leading characters were right. It reads given.size() bytes from both buffers,
// so the size test has to come first.
bool SameSecret(std::string_view given, std::string_view expected) {
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// from_chars stops at the first character that is no digit, so the end pointer must be compared as
// well: "12" gives 12, while "12a", an empty text, "-1" and "3000000000" (too large for 32 bits)
// all give nullopt.
std::optional<std::int32_t> ParseVersion(std::string_view text) {
    std::int32_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size() || version < 0) {
        return std::nullopt;
    }
    return version;
}

std::string_view YesNo(bool value) {
    return value ? YES : NO;
}

std::string AsciiJson(const json& value) {
    return value.dump(-1, ' ', true);
}

// The fields common to all encrypted replies. Callers add their own with update, which would
// overwrite a field of the same name.
json BaseReply(bool success, std::string_view message) {
    return {{"success", YesNo(success)}, {"message", message}, {"path", ""}};
}

json UnitJson(const Vantor::AdUnitData& unit) {
    return {{"app", unit.app},          {"name", unit.name},
            {"banner", unit.banner},    {"interstitial", unit.interstitial},
            {"reward", unit.reward},    {"rewardID", unit.rewardID},
            {"enabled", unit.enabled},  {"percent", unit.percent},
            {"testOnly", unit.testOnly}};
}

// A text parameter; an integer is accepted as its decimal text (an all-digit call id travels bare).
std::optional<std::string> TextParam(const json& params, const char* key) {
    const auto it = params.find(key);
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    if (it->is_number_integer()) {
        return it->dump();
    }
    // A float, boolean, null, array or object looks the same as an absent key here;
    // VerificationConfirm asks contains to tell the two apart.
    return std::nullopt;
}

// The body goes out unencrypted, so the reason must not hold anything confidential. The api name
// passes through LogText because for an unknown api it is whatever the client sent.
ApiResponse Refuse(const ApiRequest& request, int status, std::string_view reason) {
    return {status, std::string(reason) + "\n", LogText(request.api) + " refused: " + std::string(reason)};
}

}  // namespace

// Lives only while Handle runs, since it refers to the request instead of copying it. The clock is
// read once into now, so all store calls of one request agree on the day even around midnight.
struct ApiHandler::Call {
    const ApiRequest& request;
    json params;
    std::int64_t now;
    std::int32_t version;
};

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ApiHandler::ApiHandler(DevBackendConfig config, const BackendSecrets& secrets, BackendStore& store,
                       SecondsClock clock)
    : config(std::move(config)),
      secret(secrets.secret),
      cipher(secrets.key, secrets.iv),
      store(store),
      clock(std::move(clock)) {}

ApiResponse ApiHandler::Handle(const ApiRequest& request) {
    using Api = ApiResponse (ApiHandler::*)(const Call&);
    struct Route {
        std::string_view name;
        Api api;
        // True demands both the "d" parameter and a device header.
        bool needsParams;
    };
    static constexpr Route ROUTES[] = {
        {"game_info", &ApiHandler::GameInfo, false},
        {"game_ads", &ApiHandler::GameAds, false},
        {"ad_req_info", &ApiHandler::AdRequestInfo, true},
        {"ssv_req", &ApiHandler::VerificationRequest, true},
        {"ssv_add", &ApiHandler::VerificationConfirm, true},
    };
    // The name is looked up before the secret is checked, so an unknown api gets 404 even with a
    // wrong secret.
    const auto route = std::find_if(std::begin(ROUTES), std::end(ROUTES),
                                    [&](const Route& r) { return r.name == request.api; });
    if (route == std::end(ROUTES)) {
        return Refuse(request, HTTP_NOT_FOUND, "unknown api");
    }
    if (!SameSecret(request.secret, secret)) {
        return Refuse(request, HTTP_FORBIDDEN, "wrong secret");
    }
    if (request.app != config.client.app) {
        return Refuse(request, HTTP_FORBIDDEN, "unknown app");
    }
    const std::optional<std::int32_t> version = ParseVersion(request.version);
    if (!version) {
        return Refuse(request, HTTP_BAD_REQUEST, "version header is not a number");
    }
    json params = json::object();
    // A "d" that is present must be readable even for an api that does not need it; an absent one
    // leaves params as an empty object.
    if (request.data) {
        const std::optional<std::string> plain = cipher.Decrypt(*request.data);
        if (!plain) {
            return Refuse(request, HTTP_BAD_REQUEST, "d does not decrypt");
        }
        // The false argument makes a syntax error come back as a discarded value instead of an
        // exception, which matters because this line is outside the try block below.
        params = json::parse(*plain, nullptr, false);
        if (params.is_discarded() || !params.is_object()) {
            return Refuse(request, HTTP_BAD_REQUEST, "d is not a JSON object");
        }
    } else if (route->needsParams) {
        return Refuse(request, HTTP_BAD_REQUEST, "missing d");
    }
    // The store counts views and calls per device, so requests with an empty device would all
    // share one daily limit.
    if (route->needsParams && request.device.empty()) {
        return Refuse(request, HTTP_BAD_REQUEST, "missing device header");
    }
    try {
        return (this->*(route->api))(Call{request, std::move(params), clock(), *version});
    } catch (const std::exception& error) {
        // The exception text goes into the log note only; the client sees a fixed sentence.
        return {HTTP_INTERNAL_ERROR, "internal error\n",
                LogText(request.api) + " failed: " + LogText(error.what(), LOGGED_PARAMS_LIMIT)};
    }
}

ApiResponse ApiHandler::GameInfo(const Call& call) {
    const GameInfoConfig& info = config.gameInfo;
    // With minVersion 5, a client of version 4 is told to update whatever the configured flag
    // says; version 5 gets the flag itself.
    const bool update = info.update || call.version < config.client.minVersion;
    json body = BaseReply(true, "");
    body.update({{"mantain", YesNo(info.maintenance)},
                 {"update", YesNo(update)},
                 {"info", info.info},
                 {"download", info.download},
                 {"ad_enabled", info.adEnabled},
                 {"frequency", info.frequency},
                 {"elapse", info.elapse}});
    // Maintenance hides an update in the log note only; the body carries both answers.
    return Reply(call, AsciiJson(body), info.maintenance ? "maintenance" : update ? "update" : YES);
}

ApiResponse ApiHandler::GameAds(const Call& call) {
    json units = json::array();
    for (const Vantor::AdUnitData& unit : config.ads.units) {
        units.push_back(UnitJson(unit));
    }
    json body = BaseReply(true, "");
    // perDay is what this device has left today and not the configured limit.
    body.update({{"enabled", config.ads.enabled},
                 {"frequency", config.verification.frequency},
                 {"elapse", config.verification.elapse},
                 {"perDay", ViewsLeft(call)},
                 {"ipRating", config.ads.ipRating},
                 {"testMode", config.ads.testMode},
                 {"units", std::move(units)}});
    return Reply(call, AsciiJson(body), YES);
}

ApiResponse ApiHandler::AdRequestInfo(const Call& call) {
    const auto sus = call.params.find("sus");
    const std::optional<std::string> ad = TextParam(call.params, "ad");
    // The test for a missing "sus" must stay first, because the iterator is dereferenced right
    // after it. The text "1" and the float 1.0 are refused, since only integers pass.
    if (sus == call.params.end() || !sus->is_number_integer() || (*sus != 0 && *sus != 1) || !ad) {
        return Refuse(call.request, HTTP_BAD_REQUEST, "ad_req_info needs sus 0 or 1 and ad");
    }
    store.RecordAdRequest(call.request.device, *ad, *sus == 1, call.now);
    return Reply(call, AsciiJson(BaseReply(true, "recorded")), YES);
}

ApiResponse ApiHandler::VerificationRequest(const Call& call) {
    const std::optional<std::string> provider = TextParam(call.params, "sp");
    if (!provider || provider->empty()) {
        return Refuse(call.request, HTTP_BAD_REQUEST, "ssv_req needs sp");
    }
    const bool configured =
        std::any_of(config.ads.units.begin(), config.ads.units.end(),
                    [&](const Vantor::AdUnitData& unit) { return unit.name == *provider; });
    if (!configured) {
        return Reply(call, AsciiJson(BaseReply(false, "unknown network")), "no: unknown network");
    }
    // An early answer only: issuing a call uses up no view. With one view left a device can obtain
    // two call ids, and ConfirmCall, which counts again, refuses the second.
    if (ViewsLeft(call) <= 0) {
        return Reply(call, AsciiJson(BaseReply(false, "no rewarded views left today")),
                     "no: no views left today");
    }
    json body = BaseReply(true, "");
    body["callid"] = store.IssueCall(call.request.device, *provider, call.now);
    return Reply(call, AsciiJson(body), YES);
}

ApiResponse ApiHandler::VerificationConfirm(const Call& call) {
    const std::optional<std::string> callId = TextParam(call.params, "call");
    // The client sends an all-digit address bare, as it sends every 32-bit integer.
    const std::optional<std::string> email = TextParam(call.params, "email");
    // A missing email is accepted and stored as empty text; one that is present but neither text
    // nor integer is refused.
    if (!callId || (!email && call.params.contains("email"))) {
        return Refuse(call.request, HTTP_BAD_REQUEST, "ssv_add needs call and a text email");
    }
    const std::string emailText = email.value_or("");
    const ConfirmOutcome outcome =
        store.ConfirmCall(*callId, call.request.device, emailText, call.now, config.verification.perDay);
    const bool confirmed = outcome == ConfirmOutcome::Confirmed;
    // The caps travel with every answer, so that a refused duplicate does not reset the client's caps to
    // zero.
    json body = BaseReply(confirmed, ToString(outcome));
    // ViewsLeft runs after ConfirmCall, so the number sent already includes the view just
    // confirmed.
    body.update({{"frequency", config.verification.frequency},
                 {"elapse", config.verification.elapse},
                 {"perDay", ViewsLeft(call)}});
    return Reply(call, AsciiJson(body),
                 confirmed ? std::string(YES) : "no: " + std::string(ToString(outcome)));
}

ApiResponse ApiHandler::Reply(const Call& call, const std::string& bodyJson, std::string_view outcome) const {
    // The api name needs no LogText here, since it has matched an entry of ROUTES.
    std::string note = call.request.api + " " + std::string(outcome);
    if (!call.params.empty()) {
        // Masking sees the whole text before LogText applies its limit, so an address that
        // straddles the limit is masked too.
        note += " " + LogText(Vantor::MaskEmails(AsciiJson(call.params)), LOGGED_PARAMS_LIMIT);
    }
    if (!call.request.device.empty()) {
        note += " device=" + LogText(call.request.device);
    }
    return {HTTP_OK, cipher.Encrypt(bodyJson), note};
}

std::int32_t ApiHandler::ViewsLeft(const Call& call) {
    // The count can exceed perDay when the limit is lowered while the state file is kept: 8
    // confirmed with a limit of 5 gives 0, not -3.
    return std::max(0, config.verification.perDay - store.ConfirmedOnDay(call.request.device, call.now));
}

}  // namespace kolibri::devbackend
