// The development backend started inside the game, on loopback, for a development installation. Only the
// `default` build compiles it in (KOLIBRI_DEV_BACKEND); the release build links no server code and Start
// gives nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/DeploymentSettings.h"

namespace kolibri {

class EmbeddedBackend {
  public:
    virtual ~EmbeddedBackend() = default;
    // The address it listens on, a new port every run.
    virtual std::string BaseUrl() const = 0;

    static bool BuiltIn();
    // Answers with the settings' secrets and the development certificate of `dataDir`, from
    // `dataDir`'s dev-backend.json, else `assetDir`'s, else neutral answers. Null when not built in.
    // Throws std::runtime_error with a clear message.
    static std::unique_ptr<EmbeddedBackend> Start(const net::DeploymentSettings& settings,
                                                  const std::filesystem::path& dataDir,
                                                  const std::filesystem::path& assetDir);
};

}  // namespace kolibri
