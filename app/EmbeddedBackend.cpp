// The embedded development backend: the same code as kolibri-backend, run on its own threads.
#include "EmbeddedBackend.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <random>

#include "DevBackend.h"
#include "DevBackendConfig.h"

namespace kolibri {

namespace {
constexpr const char* BACKEND_CONFIG_FILE = "dev-backend.json";
constexpr const char* BACKEND_STATE_FILE = "dev-backend.db";

// Call ids drawn from the run's seed: the same ids each run, and still none that guesses a later one
// without the seed.
std::function<std::string()> SeededCallIds(std::uint64_t seed) {
    return [generator = std::make_shared<std::mt19937_64>(seed)] {
        char id[33];
        std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>((*generator)()),
                      static_cast<unsigned long long>((*generator)()));
        return std::string(id);
    };
}

class RunningDevBackend : public EmbeddedBackend {
  public:
    explicit RunningDevBackend(std::unique_ptr<devbackend::DevBackend> backend)
        : backend(std::move(backend)) {}
    ~RunningDevBackend() override { backend->Stop(); }
    std::string BaseUrl() const override { return backend->BaseUrl(); }

  private:
    std::unique_ptr<devbackend::DevBackend> backend;
};
}  // namespace

bool EmbeddedBackend::BuiltIn() {
    return true;
}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::Start(const net::DeploymentSettings& settings,
                                                        const std::filesystem::path& dataDir,
                                                        const std::filesystem::path& assetDir,
                                                        const std::optional<RepeatedRun>& repeated) {
    // The data folder's own config wins over the game's default one; without either, neutral answers.
    devbackend::DevBackendConfig config;
    for (const auto& file : {dataDir / BACKEND_CONFIG_FILE, assetDir / BACKEND_CONFIG_FILE}) {
        if (!std::filesystem::exists(file)) continue;
        config = devbackend::LoadDevBackendConfig(file);
        break;
    }
    auto key = crypto::AesKey::FromBytes(settings.Key().Reveal());
    auto iv = crypto::AesIv::FromBytes(settings.Iv().Reveal());
    if (!key || !iv) throw std::runtime_error("deployment settings: KEY and IV must be 16 bytes");
    devbackend::BackendSecrets secrets{std::string(settings.Secret().Reveal()), *key, *iv};
    const auto cert = net::DeploymentSettings::DevelopmentCertPaths(dataDir);
    devbackend::DevBackendSources sources;
    if (repeated) sources = {repeated->seconds, SeededCallIds(repeated->seed)};
    auto backend = std::make_unique<devbackend::DevBackend>(
        config, std::move(secrets), cert.certFile, cert.keyFile, (dataDir / BACKEND_STATE_FILE).string(),
        devbackend::HttpsServerLimits{}, std::move(sources));
    // Request lines come from the server's own threads.
    backend->SetLogSink([](const std::string& line) {
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
        std::cerr << "backend: " << line << '\n';
    });
    backend->Start();
    return std::make_unique<RunningDevBackend>(std::move(backend));
}

}  // namespace kolibri
