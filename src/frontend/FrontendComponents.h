// Registers the front end's component types that scene data may name: the menu shell, its widgets and
// the persistent helpers.
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterFrontendComponents(ComponentRegistry& registry);
}  // namespace kolibri
