#include "backend/BackendComponents.h"

#include "backend/Logger.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Label.h"

namespace Vantor {

void RegisterBackendComponents(kolibri::ComponentRegistry& registry) { registry.Add<Logger>("Logger"); }

}  // namespace Vantor
