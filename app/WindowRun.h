// The game in a window: SDL events to pointer and back-key input, the 3D scene and its UI drawn each
// frame, sound, the developer overlay, screenshots.
#pragma once

namespace kolibri {
struct CommandLine;
int RunWindow(const CommandLine& options);
}  // namespace kolibri
