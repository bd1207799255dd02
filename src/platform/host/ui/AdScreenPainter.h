// Draws what the ad sandbox has on screen, in game pixels: the banner at the bottom, and over everything a
// full-screen ad (its network, a countdown bar, the reward's state and the close button) or a tapped
// banner's page.
#pragma once

#include <cfloat>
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
    // Centred on `centre`; a text wider than `maxWidth` is drawn smaller, so that it fits.
    void Text(ImDrawList& list, const char* text, glm::vec2 centre, float pixels, unsigned color,
              float maxWidth = FLT_MAX) const;
    const UiFonts& fonts;
};

}  // namespace kolibri
