// Finds the backend for this run: the deployment settings beside the data, or, on a first run, freshly
// generated development settings with the development backend started inside the process on loopback.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/DeploymentSettings.h"

namespace kolibri::devbackend {
class DevBackend;
}

namespace kolibri {

class BackendBootstrap {
  public:
    static constexpr const char* SETTINGS_FILE = "deployment.json";
    static constexpr const char* BACKEND_CONFIG_FILE = "dev-backend.json";
    static constexpr const char* BACKEND_STATE_FILE = "dev-backend.db";

    // `serverUrl` (from --server) replaces the settings' address and never starts the embedded backend.
    // Throws net::DeploymentSettingsError or std::runtime_error with a clear message.
    BackendBootstrap(const std::filesystem::path& dataDir, const std::filesystem::path& assetDir,
                     const std::optional<std::string>& serverUrl);
    ~BackendBootstrap();

    net::DeploymentSettings& Settings() { return *settings; }
    bool Embedded() const { return embedded != nullptr; }

  private:
    void StartEmbedded(const std::filesystem::path& dataDir, const std::filesystem::path& assetDir);

    std::optional<net::DeploymentSettings> settings;
    std::unique_ptr<devbackend::DevBackend> embedded;
};

}  // namespace kolibri
