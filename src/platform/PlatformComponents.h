// Registers the engine's own component types (physics, animation, audio, UI, rendering).
#pragma once

namespace kolibri {
class ComponentRegistry;
void RegisterPlatformComponents(ComponentRegistry& registry);
}  // namespace kolibri
