// Letterboxing or pillarboxing, rounded to whole pixels.
#include "platform/render/Viewport.h"

#include <cmath>
#include <glm/common.hpp>

namespace kolibri::render {

Viewport FitAspect(glm::ivec2 drawable, float aspect) {
    if (drawable.x <= 0 || drawable.y <= 0 || !(aspect > 0.0f)) return {0, 0, drawable.x, drawable.y};
    const float drawableAspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    if (drawableAspect > aspect) {
        const int width = static_cast<int>(std::lround(static_cast<float>(drawable.y) * aspect));
        return {(drawable.x - width) / 2, 0, width, drawable.y};
    }
    const int height = static_cast<int>(std::lround(static_cast<float>(drawable.x) / aspect));
    return {0, (drawable.y - height) / 2, drawable.x, height};
}

glm::ivec2 FitWindow(glm::ivec2 usable, glm::ivec2 frame, float aspect) {
    const glm::ivec2 inside = glm::max(usable - frame, glm::ivec2(1));
    const Viewport v = FitAspect(inside, aspect);
    return glm::max(glm::ivec2(v.width, v.height), glm::ivec2(1));
}

Letterbox FitLetterbox(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, glm::vec2 gameSize) {
    const Viewport v = FitAspect(drawablePixels, gameSize.x / gameSize.y);
    if (v.width <= 0 || v.height <= 0 || windowPoints.x <= 0 || windowPoints.y <= 0) return {};
    const glm::vec2 drawable(drawablePixels);
    const glm::vec2 toPoints = glm::vec2(windowPoints) / drawable;
    // The viewport counts from the bottom as GL does; the window counts from the top, and with an odd
    // leftover the bar above is one pixel taller than the bar below.
    const glm::vec2 topLeft(static_cast<float>(v.x), drawable.y - static_cast<float>(v.y + v.height));
    const glm::vec2 size(static_cast<float>(v.width), static_cast<float>(v.height));
    return {topLeft * toPoints, size / gameSize * toPoints};
}

}  // namespace kolibri::render
