// Registers the ad mediation's component types: the manager, its overlays and panels (the adapters register
// theirs in adapters/).
#pragma once

namespace kolibri {
class ComponentRegistry;
}

namespace Vantor {
void RegisterAdComponents(kolibri::ComponentRegistry& registry);
}
