// The game in a window: the window's events (and a script's, pushed as window events) to the engine's
// input queue and to a recording, the 3D scene and its UI drawn each frame, sound, the developer overlay,
// screenshots.
#pragma once

#include <chrono>

namespace kolibri {
struct CommandLine;
// `started` is when the process began, for the time-to-first-frame figure of scripted runs.
int RunWindow(const CommandLine& options, std::chrono::steady_clock::time_point started);
}  // namespace kolibri
