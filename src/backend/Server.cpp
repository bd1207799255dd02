#include "backend/Server.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backend/Logger.h"
#include "backend/protocol/LogMask.h"
#include "backend/protocol/ReplyDecoder.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceIdentity.h"
#include "platform/net/DeploymentSettings.h"

namespace Vantor {

using kolibri::net::DeploymentSettings;

void Server::Awake() {
    // Scene 0 is entered again later: the client already running stays the only one.
    KeepOnlyOne();
}

void Server::Start() {
    if (!Claim()) return;
    kolibri::Engine& engine = GetEngine();
    if (engine.HasStore())
        deviceID =
            kolibri::device::DeviceId(engine.Store(), engine.Service<kolibri::device::DeviceIdSource>());
    advertiseID = kolibri::device::AdvertisingId();

    const DeploymentSettings* settings = engine.Service<DeploymentSettings>();
    if (!settings) {
        Logger::Log("No backend settings; requests are dropped");
        return;
    }
    const auto key = kolibri::crypto::AesKey::FromBytes(settings->Key().Reveal());
    const auto iv = kolibri::crypto::AesIv::FromBytes(settings->Iv().Reveal());
    if (!key || !iv) {
        Logger::Log("Backend settings hold no usable key; requests are dropped");
        return;
    }
    kolibri::net::HttpClientOptions options;
    options.caFile = settings->CaFile();
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.stallSeconds = stallSeconds;
    options.transferSeconds = transferSeconds;
    try {
        client = std::make_unique<kolibri::net::HttpClient>(options);
    } catch (const std::runtime_error& error) {
        // An unreadable pinned certificate file, say: like any settings fault, the game runs on without
        // backend.
        Logger::Log(std::string("Backend client cannot start: ") + error.what() + "; requests are dropped");
        return;
    }
    cipher = std::make_unique<MessageCipher>(*key, *iv);
    const ClientHeaderValues headers{
        APP,     std::to_string(VERSION), std::string(settings->Secret().Reveal()), deviceID, advertiseID,
        PLATFORM};
    builder = std::make_unique<RequestBuilder>(settings->ServerUrl(), headers, *cipher);
}

void Server::OnDestroy() {
    Release();
}

void Server::Update() {
    // The null test covers the time before Start and an object whose Start returned early.
    if (client) client->Poll();
}

double Server::RepeatWaitBudget() const {
    // A transfer limit of 0 is libcurl's "none".
    const double budget = std::max(0.0, static_cast<double>(repeatWaitSeconds));
    return transferSeconds > 0 ? std::min(budget, static_cast<double>(transferSeconds)) : budget;
}

bool Server::AwaitTransfers() {
    if (!client || client->InFlight() == 0) return true;
    return client->AwaitAll(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(RepeatWaitBudget())));
}

void Server::Get(const std::string& api, const std::string& param, Callback cb) {
    if (!builder) return Logger::Log("Backend not ready-> " + api);
    // This JSON serves the trace alone; the builder works from the raw string. No parameters and a
    // string that does not convert both end up as empty text.
    const auto json = param.empty() ? std::optional<std::string>() : ParamStringToJson(param);
    Send(api, builder->Build(api, param), json.value_or(""), std::move(cb));
}

void Server::Get(const std::string& api, const RequestParams& params, Callback cb) {
    if (!builder) return Logger::Log("Backend not ready-> " + api);
    Send(api, builder->Build(api, params), params.empty() ? "" : ParamsToJson(params), std::move(cb));
}

// The traced url is cut at the first '?'; without one, find gives npos and substr keeps the whole
// url. An absent request ends before any transfer starts, so its callback never runs.
void Server::Send(const std::string& api, const std::optional<BackendRequest>& request,
                  const std::string& plainJson, Callback cb) {
    if (!request) return Logger::Log("Request abandoned, bad parameters-> " + api);
    kolibri::Engine& engine = GetEngine();
    // The encrypted query stays out of the trace: anyone with the deployment key could read it back.
    engine.GetTrace().Write("http",
                            {{"api", api},
                             {"url", request->url.substr(0, request->url.find('?'))},
                             {"params", plainJson.empty() ? nlohmann::ordered_json(nullptr)
                                                          : nlohmann::ordered_json(MaskEmails(plainJson))}});
    if (debug) Logger::Log(request->debugLine);
    kolibri::net::HttpHeaders headers;
    for (const auto& h : request->headers) headers.emplace_back(h.name, h.value);
    const auto id = client->Get(request->url, std::move(headers));
    StartRoutine(RequestGet(api, id, std::move(cb)));
}

kolibri::Routine Server::RequestGet(std::string api, kolibri::net::TransferId id, Callback cb) {
    co_await kolibri::Until([this, id] { return client->Done(id); });
    const auto result = client->Take(id);
    kolibri::Trace& trace = GetEngine().GetTrace();
    if (!result || !result->ok) {
        trace.Write("http_done", {{"api", api}, {"ok", false}});
        Logger::Log(result ? result->error : "Transfer lost-> " + api);
        co_return;
    }
    const auto reply = DecryptReplyBody(result->body, *cipher);
    // A reply that decrypts to something other than a record has failed as surely as one that does not.
    const bool record = reply && IsReplyRecord(*reply);
    trace.Write("http_done", {{"api", api}, {"ok", record}});
    if (!reply) {
        Logger::Log("Reply does not decrypt-> " + api);
        co_return;
    }
    if (debug) Logger::Log("Return-> " + *reply);
    // Callers decode the reply themselves and stay silent on one they cannot read: say so here, once. They
    // still get it, to say what it meant to them (the ad layer names a refused configuration).
    if (!record) Logger::Log("Reply is not a record-> " + api);
    if (cb) cb(*reply);
}

std::string Server::Encrypt(const std::string& text) const {
    return cipher ? cipher->Encrypt(text) : std::string();
}

std::optional<std::string> Server::Decrypt(const std::string& base64) const {
    return cipher ? cipher->Decrypt(base64) : std::nullopt;
}

}  // namespace Vantor
