// Registers the front end's component types: the persistent helpers.
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterFrontendComponents(ComponentRegistry& registry);
}  // namespace kolibri
