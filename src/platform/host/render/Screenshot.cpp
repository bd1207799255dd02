// PNG encoding comes from the packaged stb library (linked with the UI libraries), so no
// implementation of it is compiled here.
#include "platform/host/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>

namespace kolibri::render {

// Rows are reversed in place by swapping from both ends inward: with three rows, 0 and 2 change
// places and 1 stays.
std::vector<std::uint8_t> ReadFramebufferPixels(unsigned int framebuffer, glm::ivec2 size) {
    // An empty size yields an empty vector before any GL call.
    if (size.x <= 0 || size.y <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows are packed without padding, as rowBytes assumes; the setting stays in force after the
    // call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Binding 0 leaves the window's framebuffer bound, whatever was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL hands rows bottom up.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(size.y) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    // The sign test comes first, since a negative int cast to size_t would turn huge.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace kolibri::render
