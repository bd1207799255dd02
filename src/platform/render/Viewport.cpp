// Letterboxing or pillarboxing, rounded to whole pixels.
#include "platform/render/Viewport.h"

#include <cmath>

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

}  // namespace kolibri::render
