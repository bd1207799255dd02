// The harness's backend lifecycle and the settings it shares with the client.
#include "backend/DevBackendHarness.h"

namespace kolibri::test {

// Runs a backend that takes its secrets from the same settings object the client reads, so both
// ends agree. Start replaces a running backend, collects its log lines and points the settings at
// the new port; the remaining methods hand out the settings' values in the form each user needs.
// The settings are generated inside dir, which must stay declared before them.
DevBackendHarness::DevBackendHarness() : settings(net::DeploymentSettings::GenerateDevelopment(dir.Path())) {}

DevBackendHarness::~DevBackendHarness() {
    Stop();
}

devbackend::DevBackend& DevBackendHarness::Start(devbackend::DevBackendConfig config, std::uint16_t port) {
    // Frees the old backend's port first, so a test can start again on the same port with another
    // config.
    Stop();
    const auto cert = Cert();
    backend.emplace(std::move(config), Secrets(), cert.certFile, cert.keyFile, ":memory:");
    backend->SetLogSink([this](const std::string& line) {
        // Lines takes the same mutex and returns a copy, so a test can read while requests are
        // still being logged.
        const std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    // Uses the port that Start returns, because the argument may be 0.
    PointAt(backend->Start(port));
    return *backend;
}

void DevBackendHarness::Stop() {
    if (backend) backend->Stop();
    backend.reset();
}

void DevBackendHarness::PointAt(int port) {
    settings.SetServerUrl("https://127.0.0.1:" + std::to_string(port) + "/api/");
}

net::DevelopmentCertFiles DevBackendHarness::Cert() const {
    return net::DeploymentSettings::DevelopmentCertPaths(dir.Path());
}

devbackend::BackendSecrets DevBackendHarness::Secrets() const {
    return {std::string(settings.Secret().Reveal()), Key(), Iv()};
}

crypto::AesKey DevBackendHarness::Key() const {
    return crypto::AesKey::FromBytes(settings.Key().Reveal()).value();
}

crypto::AesIv DevBackendHarness::Iv() const {
    return crypto::AesIv::FromBytes(settings.Iv().Reveal()).value();
}

Vantor::MessageCipher DevBackendHarness::Cipher() const {
    return Vantor::MessageCipher(Key(), Iv());
}

std::vector<std::string> DevBackendHarness::Lines() const {
    const std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> DevBackendHarness::Confidential() const {
    return {std::string(settings.Secret().Reveal()), std::string(settings.Key().Reveal()),
            std::string(settings.Iv().Reveal())};
}

}  // namespace kolibri::test
