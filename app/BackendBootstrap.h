// Finds the backend for this run: the deployment settings beside the data, or, on a first run of a build with
// the development backend inside, freshly generated development settings with that backend started in the
// process on loopback. A build without it (the release build) then has no backend, and says so.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "EmbeddedBackend.h"
#include "platform/net/DeploymentSettings.h"

namespace kolibri {

class BackendBootstrap {
  public:
    static constexpr const char* SETTINGS_FILE = "deployment.json";

    // `serverUrl` (from --server) replaces the settings' address and never starts the embedded backend.
    // Throws net::DeploymentSettingsError or std::runtime_error with a clear message.
    // `repeated` is handed to an embedded backend, so that its answers repeat with the run.
    BackendBootstrap(const std::filesystem::path& dataDir, const std::filesystem::path& assetDir,
                     const std::optional<std::string>& serverUrl,
                     const std::optional<EmbeddedBackend::RepeatedRun>& repeated = std::nullopt);

    // Throws std::runtime_error when `serverUrl` is given and the data folder has no deployment settings to
    // go with it; checked before the run writes anything.
    static void RequireSettingsFor(const std::filesystem::path& dataDir,
                                   const std::optional<std::string>& serverUrl);

    // Null when there is no backend to talk to.
    net::DeploymentSettings* Settings() { return settings ? &*settings : nullptr; }
    bool Embedded() const { return embedded != nullptr; }

  private:
    void StartEmbedded(const std::filesystem::path& dataDir, const std::filesystem::path& assetDir,
                       const std::optional<EmbeddedBackend::RepeatedRun>& repeated);

    std::optional<net::DeploymentSettings> settings;
    std::unique_ptr<EmbeddedBackend> embedded;
};

}  // namespace kolibri
