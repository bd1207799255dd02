// The embedded development backend: the same code as kolibri-backend, run on its own threads.
#include "EmbeddedBackend.h"

#include <iostream>
#include <mutex>

#include "DevBackend.h"
#include "DevBackendConfig.h"

namespace kolibri {

namespace {
constexpr const char* BACKEND_CONFIG_FILE = "dev-backend.json";
constexpr const char* BACKEND_STATE_FILE = "dev-backend.db";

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
                                                        const std::filesystem::path& assetDir) {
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
    auto backend = std::make_unique<devbackend::DevBackend>(
        config, std::move(secrets), cert.certFile, cert.keyFile, (dataDir / BACKEND_STATE_FILE).string());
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
