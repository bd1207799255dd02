// Draws what the ad sandbox has on screen, in game pixels: the banner at the bottom, and over everything a
// full-screen ad (its network, a countdown bar, the reward's state and the close button) or a tapped
// banner's page.
#pragma once

#include <glm/vec2.hpp>

struct ImDrawList;

namespace kolibri {

class UiFonts;

namespace adsdk {
class AdSandbox;
}

class AdScreenPainter {
  public:
    explicit AdScreenPainter(const UiFonts& fonts) : fonts(fonts) {}
    void Paint(const adsdk::AdSandbox& sandbox, glm::vec2 screen, ImDrawList& list) const;

  private:
    void Text(ImDrawList& list, const char* text, glm::vec2 centre, float pixels, unsigned color) const;
    const UiFonts& fonts;
};

}  // namespace kolibri
