// Registers the ad mediation's component types: the manager, its overlays and panels, and the adapters.
#pragma once

namespace kolibri {
class ComponentRegistry;
}

namespace Vantor {
void RegisterAdComponents(kolibri::ComponentRegistry& registry);
}
