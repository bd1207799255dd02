// A pixel rectangle of the window's drawable, origin bottom left as GL counts it.
#pragma once

#include <glm/vec2.hpp>

namespace kolibri::render {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// The largest centred rectangle of width/height `aspect` inside `drawable`: the game keeps its
// shape on any window and the rest becomes bars.
Viewport FitAspect(glm::ivec2 drawable, float aspect);

}  // namespace kolibri::render
