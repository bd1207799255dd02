// Registers the match component types that scene data may name.
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterMatchComponents(ComponentRegistry& registry);
}  // namespace kolibri
