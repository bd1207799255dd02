/*
 * Registers the log, the backend client and the start-up check with the component registry, each
 * under its own fixed name.
 */
#include "backend/BackendComponents.h"

#include "backend/Loader.h"
#include "backend/Logger.h"
#include "backend/Server.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Label.h"

namespace Vantor {

void RegisterBackendComponents(kolibri::ComponentRegistry& registry) {
    registry.Add<Logger>("Logger");
    registry.Add<Server>("Server");
    registry.Add<Loader>("Loader");
}

}  // namespace Vantor
