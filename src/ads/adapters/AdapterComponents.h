// Registers the component types of the network adapters, one per ad network.
#pragma once

namespace kolibri {
class ComponentRegistry;
}

namespace Vantor {
void RegisterAdapterComponents(kolibri::ComponentRegistry& registry);
}
