// Registers the match and progression component types that scene data may name.
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& registry);
}  // namespace kolibri
