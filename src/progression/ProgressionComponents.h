// Registers the progression component types that scene data may name.
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterProgressionComponents(ComponentRegistry& registry);
}  // namespace kolibri
