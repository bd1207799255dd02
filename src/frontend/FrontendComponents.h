// Registers the front end's component types (menu shell and widgets) that scene data may name.
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterFrontendComponents(ComponentRegistry& registry);
}  // namespace kolibri
