// What every part of the engine agrees on: the fixed step of the simulation and the portrait screen the game
// is laid out for.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>

namespace kolibri {

// One physics step, and one frame of a headless run, so that a seed always gives the same run.
inline constexpr double STEP_SECONDS = 1.0 / 60.0;
// The reference resolution of the canvases, the window's first size and the screen before a host sets one.
inline constexpr glm::vec2 DESIGN_SIZE{540.0f, 960.0f};
// Objects one load of a scene or a template builds, and objects one live scene holds, at most: far above
// what any of ours needs (a full match scene holds a few thousand), low enough that bad data or a count
// set from outside fails in a fraction of a second instead of exhausting memory.
inline constexpr std::size_t MAX_SCENE_OBJECTS = 50'000;

}  // namespace kolibri
