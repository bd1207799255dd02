// Registers the backend client's component types (namespace Vantor).
#pragma once

namespace kolibri {
class ComponentRegistry;
}

namespace Vantor {
void RegisterBackendComponents(kolibri::ComponentRegistry& registry);
}
