// Reading a screenshot's PNG and the loose colour checks over its pixels.
#include "screen/ScreenPicture.h"

#include <stb_image.h>

#include <algorithm>
#include <glm/geometric.hpp>

namespace kolibri::test {

// Decodes a PNG into four bytes per pixel and answers loose colour questions about it. Load fills
// the size and pixels that the other methods read. Share, Near and Brightness cut their box to the
// picture before calling At, so after a failed load, with its size set to 0 by 0, they return 0 or
// false without touching the null pixels.
ScreenPicture ScreenPicture::Load(const std::filesystem::path& png) {
    ScreenPicture picture;
    int channels = 0;
    picture.pixels =
        Pixels(stbi_load(png.string().c_str(), &picture.w, &picture.h, &channels, 4), stbi_image_free);
    if (!picture.pixels) picture.w = picture.h = 0;
    return picture;
}

glm::vec3 ScreenPicture::At(int x, int y) const {
    // No bounds check here, so callers must stay inside the picture. With w = 100, pixel (3, 2)
    // starts at byte (2 * 100 + 3) * 4 = 812.
    const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

float ScreenPicture::Share(int x0, int y0, int x1, int y1, glm::vec3 colour, float tolerance) const {
    int hits = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++all)
            hits += glm::length(At(x, y) - colour) < tolerance ? 1 : 0;
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

bool ScreenPicture::Near(glm::vec2 at, int radius, glm::vec3 colour, float tolerance) const {
    // The centre is truncated and the far edge left out: radius 6 round 100.7 scans 94 to 105.
    for (int y = std::max(0, int(at.y) - radius); y < std::min(h, int(at.y) + radius); ++y)
        for (int x = std::max(0, int(at.x) - radius); x < std::min(w, int(at.x) + radius); ++x)
            if (glm::length(At(x, y) - colour) < tolerance) return true;
    return false;
}

float ScreenPicture::Brightness(int x0, int y0, int x1, int y1) const {
    float sum = 0.0f;
    int all = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++all)
            sum += glm::dot(At(x, y), glm::vec3(0.299f, 0.587f, 0.114f));
    return all ? sum / static_cast<float>(all) : 0.0f;
}

}  // namespace kolibri::test
