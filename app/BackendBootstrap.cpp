#include "BackendBootstrap.h"

#include <iostream>
#include <mutex>

#include "DevBackend.h"
#include "DevBackendConfig.h"

namespace kolibri {

namespace {
// The development settings pin the certificate that was generated beside them.
bool IsDevelopmentInstallation(const net::DeploymentSettings& s, const std::filesystem::path& dataDir) {
    const auto dev = net::DeploymentSettings::DevelopmentCertPaths(dataDir);
    std::error_code missing;
    return s.CaFile() && std::filesystem::equivalent(*s.CaFile(), dev.certFile, missing);
}
}  // namespace

BackendBootstrap::BackendBootstrap(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& assetDir,
                                   const std::optional<std::string>& serverUrl) {
    const auto file = dataDir / SETTINGS_FILE;
    const bool exists = std::filesystem::exists(file);
    if (serverUrl) {
        if (!exists)
            throw std::runtime_error(file.string() +
                                     ": --server needs the deployment settings (SECRET, KEY, IV)");
        settings = net::DeploymentSettings::Load(file);
        settings->SetServerUrl(*serverUrl);
        return;
    }
    if (!exists) {
        std::filesystem::create_directories(dataDir);
        settings = net::DeploymentSettings::GenerateDevelopment(dataDir);
        StartEmbedded(dataDir, assetDir);
        return;
    }
    settings = net::DeploymentSettings::Load(file);
    if (IsDevelopmentInstallation(*settings, dataDir)) StartEmbedded(dataDir, assetDir);
}

BackendBootstrap::~BackendBootstrap() {
    if (embedded) embedded->Stop();
}

void BackendBootstrap::StartEmbedded(const std::filesystem::path& dataDir,
                                     const std::filesystem::path& assetDir) {
    // The data folder's own config wins over the game's default one; without either, neutral answers.
    devbackend::DevBackendConfig config;
    for (const auto& file : {dataDir / BACKEND_CONFIG_FILE, assetDir / BACKEND_CONFIG_FILE}) {
        if (!std::filesystem::exists(file)) continue;
        config = devbackend::LoadDevBackendConfig(file);
        break;
    }
    auto key = crypto::AesKey::FromBytes(settings->Key().Reveal());
    auto iv = crypto::AesIv::FromBytes(settings->Iv().Reveal());
    if (!key || !iv)
        throw std::runtime_error((dataDir / SETTINGS_FILE).string() + ": KEY and IV must be 16 bytes");
    devbackend::BackendSecrets secrets{std::string(settings->Secret().Reveal()), *key, *iv};
    const auto cert = net::DeploymentSettings::DevelopmentCertPaths(dataDir);
    embedded = std::make_unique<devbackend::DevBackend>(
        config, std::move(secrets), cert.certFile, cert.keyFile, (dataDir / BACKEND_STATE_FILE).string());
    // Request lines come from the server's own threads.
    embedded->SetLogSink([](const std::string& line) {
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
        std::cerr << "backend: " << line << '\n';
    });
    embedded->Start();
    // A new port every run: the settings follow it.
    settings->SetServerUrl(embedded->BaseUrl());
    settings->Save(dataDir / SETTINGS_FILE);
}

}  // namespace kolibri
