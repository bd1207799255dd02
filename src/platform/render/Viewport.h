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

// The largest window of the game's width/height `aspect` that a display's `usable` area holds once the
// window's `frame` (its borders and title bar, both sides added) is around it; whole points, at least 1.
glm::ivec2 FitWindow(glm::ivec2 usable, glm::ivec2 frame, float aspect);

// Where the game's pixels (origin top left) lie in a window measured in points (origin top left), which
// may differ from the drawable's pixels on high-density screens.
struct Letterbox {
    glm::vec2 origin{0.0f};  // the window point of the game's top-left corner
    glm::vec2 scale{1.0f};   // window points per game pixel, across and down

    glm::vec2 ToGame(glm::vec2 windowPoint) const { return (windowPoint - origin) / scale; }
    glm::vec2 ToWindow(glm::vec2 gamePixel) const { return origin + gamePixel * scale; }
};

// The game of `gameSize` pixels fitted into the window as FitAspect fits it into the drawable, so that it
// covers exactly the viewport the scene is rendered in. A minimised window maps one to one.
Letterbox FitLetterbox(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, glm::vec2 gameSize);

}  // namespace kolibri::render
