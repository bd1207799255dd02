// The release build's stand-in: no development backend inside the game, so none is ever started.
#include "EmbeddedBackend.h"

namespace kolibri {

bool EmbeddedBackend::BuiltIn() {
    return false;
}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::Start(const net::DeploymentSettings&,
                                                        const std::filesystem::path&,
                                                        const std::filesystem::path&,
                                                        const std::optional<RepeatedRun>&) {
    return nullptr;
}

}  // namespace kolibri
