// The development backend on loopback HTTPS for client tests: fresh deployment settings (secret, key, IV and
// a pinned self-signed certificate) in a temporary folder, and a backend sharing them, started when the test
// asks.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DevBackend.h"
#include "backend/protocol/MessageCipher.h"
#include "platform/net/DeploymentSettings.h"
#include "support/TempDir.h"

namespace kolibri::test {

class DevBackendHarness {
  public:
    DevBackendHarness();
    ~DevBackendHarness();
    DevBackendHarness(const DevBackendHarness&) = delete;
    DevBackendHarness& operator=(const DevBackendHarness&) = delete;

    // Starts the backend on `port` (0: any free one) and points the settings at it.
    devbackend::DevBackend& Start(devbackend::DevBackendConfig config, std::uint16_t port = 0);
    void Stop();

    // For servers of the test's own on loopback that present the pinned certificate.
    void PointAt(int port);

    net::DeploymentSettings& Settings() { return settings; }
    net::DevelopmentCertFiles Cert() const;
    devbackend::BackendSecrets Secrets() const;
    crypto::AesKey Key() const;
    crypto::AesIv Iv() const;
    Vantor::MessageCipher Cipher() const;
    devbackend::DevBackend& Backend() { return backend.value(); }

    // The backend's request lines so far (one per request).
    std::vector<std::string> Lines() const;
    // The values that must never reach a log or trace line.
    std::vector<std::string> Confidential() const;

  private:
    TempDir dir;
    net::DeploymentSettings settings;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::optional<devbackend::DevBackend> backend;
};

}  // namespace kolibri::test
