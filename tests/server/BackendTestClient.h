// Test-side HTTPS client for the development backend: builds requests with the game's RequestBuilder, sends
// them with cpp-httplib over loopback TLS (the backend's own certificate pinned as the only CA) and decrypts
// replies.
#pragma once

#include "BackendSecrets.h"
#include "backend/protocol/ReplyDecoder.h"
#include "backend/protocol/RequestBuilder.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kolibri::devbackend::testing {

class BackendTestClient {
  public:
    BackendTestClient(std::uint16_t port, const std::filesystem::path& caFile, const BackendSecrets& secrets,
                      std::string device = "device-1")
        : origin("https://127.0.0.1:" + std::to_string(port)),
          cipher(secrets.key, secrets.iv),
          builder(origin + "/api/", {"Kolibri", "7", secrets.secret, std::move(device), "", "0"}, cipher),
          client(std::make_unique<httplib::SSLClient>("127.0.0.1", port)) {
        client->set_ca_cert_path(caFile.string());
        client->enable_server_certificate_verification(true);
    }

    [[nodiscard]] Vantor::BackendRequest Build(const std::string& api,
                                               const Vantor::RequestParams& params = {}) const {
        return builder.Build(api, params);
    }

    httplib::Result Send(const Vantor::BackendRequest& request) {
        httplib::Headers headers;
        for (const Vantor::HttpHeader& header : request.headers) {
            headers.emplace(header.name, header.value);
        }
        return client->Get(request.url.substr(origin.size()), headers);
    }

    // The decrypted reply text of a request answered with 200; empty when anything else happened.
    std::optional<std::string> Call(const std::string& api, const Vantor::RequestParams& params = {}) {
        const httplib::Result result = Send(Build(api, params));
        if (!result || result->status != 200) {
            return std::nullopt;
        }
        return Vantor::DecryptReplyBody(result->body, cipher);
    }

    httplib::SSLClient& Raw() { return *client; }

  private:
    std::string origin;
    Vantor::MessageCipher cipher;
    Vantor::RequestBuilder builder;
    std::unique_ptr<httplib::SSLClient> client;
};

}  // namespace kolibri::devbackend::testing
