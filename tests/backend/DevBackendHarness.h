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
    DevBackendHarness() : settings(net::DeploymentSettings::GenerateDevelopment(dir.Path())) {}
    ~DevBackendHarness() { Stop(); }
    DevBackendHarness(const DevBackendHarness&) = delete;
    DevBackendHarness& operator=(const DevBackendHarness&) = delete;

    // Starts the backend on `port` (0: any free one) and points the settings at it.
    devbackend::DevBackend& Start(devbackend::DevBackendConfig config, std::uint16_t port = 0) {
        Stop();
        const auto cert = Cert();
        backend.emplace(std::move(config), Secrets(), cert.certFile, cert.keyFile, ":memory:");
        backend->SetLogSink([this](const std::string& line) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        });
        PointAt(backend->Start(port));
        return *backend;
    }
    void Stop() {
        if (backend) backend->Stop();
        backend.reset();
    }

    // For servers of the test's own on loopback that present the pinned certificate.
    void PointAt(int port) { settings.SetServerUrl("https://127.0.0.1:" + std::to_string(port) + "/api/"); }

    net::DeploymentSettings& Settings() { return settings; }
    net::DevelopmentCertFiles Cert() const {
        return net::DeploymentSettings::DevelopmentCertPaths(dir.Path());
    }
    devbackend::BackendSecrets Secrets() const {
        return {std::string(settings.Secret().Reveal()), Key(), Iv()};
    }
    crypto::AesKey Key() const { return crypto::AesKey::FromBytes(settings.Key().Reveal()).value(); }
    crypto::AesIv Iv() const { return crypto::AesIv::FromBytes(settings.Iv().Reveal()).value(); }
    Vantor::MessageCipher Cipher() const { return Vantor::MessageCipher(Key(), Iv()); }
    devbackend::DevBackend& Backend() { return backend.value(); }

    // The backend's request lines so far (one per request).
    std::vector<std::string> Lines() const {
        const std::lock_guard lock(mutex);
        return lines;
    }
    // The values that must never reach a log or trace line.
    std::vector<std::string> Confidential() const {
        return {std::string(settings.Secret().Reveal()), std::string(settings.Key().Reveal()),
                std::string(settings.Iv().Reveal())};
    }

  private:
    TempDir dir;
    net::DeploymentSettings settings;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::optional<devbackend::DevBackend> backend;
};

}  // namespace kolibri::test
