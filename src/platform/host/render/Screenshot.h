// Pixels out of GL and into PNG files: screenshots of a run and pictures checked by render tests.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <vector>

namespace kolibri::render {

// RGBA8, top row first, of the lower-left `size` pixels of `framebuffer` (0 is the window).
std::vector<std::uint8_t> ReadFramebufferPixels(unsigned int framebuffer, glm::ivec2 size);

// False when the size does not match the pixels or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace kolibri::render
