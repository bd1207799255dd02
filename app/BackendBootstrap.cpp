#include "BackendBootstrap.h"

#include <iostream>

namespace kolibri {

namespace {
// The development settings pin the certificate that was generated beside them.
bool IsDevelopmentInstallation(const net::DeploymentSettings& s, const std::filesystem::path& dataDir) {
    const auto dev = net::DeploymentSettings::DevelopmentCertPaths(dataDir);
    std::error_code missing;
    return s.CaFile() && std::filesystem::equivalent(*s.CaFile(), dev.certFile, missing);
}
}  // namespace

void BackendBootstrap::RequireSettingsFor(const std::filesystem::path& dataDir,
                                          const std::optional<std::string>& serverUrl) {
    const auto file = dataDir / SETTINGS_FILE;
    if (serverUrl && !std::filesystem::exists(file))
        throw std::runtime_error(
            "--server needs the deployment settings (SECRET, KEY, IV) that the backend "
            "shares, and " +
            file.string() + " does not exist; kolibri-backend --data " + dataDir.string() + " writes them");
}

BackendBootstrap::BackendBootstrap(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& assetDir,
                                   const std::optional<std::string>& serverUrl,
                                   const std::optional<EmbeddedBackend::RepeatedRun>& repeated) {
    const auto file = dataDir / SETTINGS_FILE;
    const bool exists = std::filesystem::exists(file);
    if (serverUrl) {
        RequireSettingsFor(dataDir, serverUrl);
        settings = net::DeploymentSettings::Load(file);
        settings->SetServerUrl(*serverUrl);
        return;
    }
    if (!exists) {
        if (!EmbeddedBackend::BuiltIn()) {
            // Said once, here: every request after it is dropped with only a log line, and the start-up
            // check waits for an answer that cannot come.
            std::cerr << "kolibri: no backend: " << file.string()
                      << " does not exist and this build has none inside, so the start-up check gets no "
                         "answer; set one up with kolibri-backend (see its --help), then give its address "
                         "with --server URL\n";
            return;
        }
        std::filesystem::create_directories(dataDir);
        settings = net::DeploymentSettings::GenerateDevelopment(dataDir);
        StartEmbedded(dataDir, assetDir, repeated);
        return;
    }
    settings = net::DeploymentSettings::Load(file);
    // A build without the development backend talks to whatever address the settings name.
    if (EmbeddedBackend::BuiltIn() && IsDevelopmentInstallation(*settings, dataDir))
        StartEmbedded(dataDir, assetDir, repeated);
}

void BackendBootstrap::StartEmbedded(const std::filesystem::path& dataDir,
                                     const std::filesystem::path& assetDir,
                                     const std::optional<EmbeddedBackend::RepeatedRun>& repeated) {
    embedded = EmbeddedBackend::Start(*settings, dataDir, assetDir, repeated);
    // A new port every run: the settings follow it.
    settings->SetServerUrl(embedded->BaseUrl());
    settings->Save(dataDir / SETTINGS_FILE);
}

}  // namespace kolibri
