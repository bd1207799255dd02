// The development backend started inside the game, on loopback, for a development installation. Only the
// `default` build compiles it in (KOLIBRI_DEV_BACKEND); the release build links no server code and Start
// gives nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/DeploymentSettings.h"

namespace kolibri {

class EmbeddedBackend {
  public:
    // What a run that must repeat hands the backend, so that its answers repeat too: the run's clock as
    // seconds since 1970 (UTC), read on the backend's own thread, and the seed of the call ids it issues.
    struct RepeatedRun {
        std::function<std::int64_t()> seconds;
        std::uint64_t seed = 0;
    };

    virtual ~EmbeddedBackend() = default;
    // The address it listens on, a new port every run.
    virtual std::string BaseUrl() const = 0;

    static bool BuiltIn();
    // Answers with the settings' secrets and the development certificate of `dataDir`, from
    // `dataDir`'s dev-backend.json, else `assetDir`'s, else neutral answers. Null when not built in.
    // Throws std::runtime_error with a clear message.
    static std::unique_ptr<EmbeddedBackend> Start(const net::DeploymentSettings& settings,
                                                  const std::filesystem::path& dataDir,
                                                  const std::filesystem::path& assetDir,
                                                  const std::optional<RepeatedRun>& repeated = std::nullopt);
};

}  // namespace kolibri
