// A screenshot read back from its PNG, with the loose checks the screen tests make on it: how much of a box
// is near a colour, whether a colour shows near a point, how bright a box is.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/EngineDefaults.h"

namespace kolibri::test {

// The window opens at the design size, so every screenshot comes out this size.
inline constexpr int SCREEN_WIDTH = static_cast<int>(DESIGN_SIZE.x);
inline constexpr int SCREEN_HEIGHT = static_cast<int>(DESIGN_SIZE.y);

struct ScreenPicture {
    using Pixels = std::unique_ptr<unsigned char, void (*)(void*)>;

    int w = 0, h = 0;
    // Null when the file could not be read; RGBA rows from the top.
    Pixels pixels{nullptr, [](void*) {}};

    static ScreenPicture Load(const std::filesystem::path& png);

    glm::vec3 At(int x, int y) const;
    // Share of the pixels of the box [x0, x1) x [y0, y1), cut to the picture, within `tolerance` of `colour`.
    float Share(int x0, int y0, int x1, int y1, glm::vec3 colour, float tolerance) const;
    float Share(glm::vec2 min, glm::vec2 max, glm::vec3 colour, float tolerance) const {
        return Share(int(min.x), int(min.y), int(max.x), int(max.y), colour, tolerance);
    }
    // True when some pixel within `radius` of `at` is within `tolerance` of `colour`.
    bool Near(glm::vec2 at, int radius, glm::vec3 colour, float tolerance) const;
    // Mean brightness of the box [x0, x1) x [y0, y1), cut to the picture.
    float Brightness(int x0, int y0, int x1, int y1) const;
};

}  // namespace kolibri::test
