// Everything a run of the game needs before its first scene: component types and the scene build list.
#pragma once

namespace kolibri {
class Engine;
// Registers every component type, masks e-mail addresses in the console and the trace, and reads the build
// list (assets/build.json). Throws DataError.
void ConfigureGame(Engine& engine);
}  // namespace kolibri
