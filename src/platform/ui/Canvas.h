// The root of a UI: the reference resolution the layout was designed at and how it scales to the screen.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/ScreenInsets.h"

namespace kolibri {

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution = DESIGN_SIZE;
    // "matchWidth", "matchHeight", "shrink" (the smaller factor: the whole reference fits) or "expand".
    std::string scaleMode = "shrink";
    // Canvases draw in this order, lowest first (scene order among equals); one above catches the pointer
    // before those below it.
    int sortOrder = 0;
    // A bottom band, in points, kept free from the first frame as though a banner showed there, so that
    // the layout stands still when one arrives; a banner taller than the band still takes its own. It is
    // given back to the game once the run is known to show no banner.
    float bannerBand = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("referenceResolution", referenceResolution);
        f("scaleMode", scaleMode);
        f("sortOrder", sortOrder);
        f("bannerBand", bannerBand);
    }

    void Awake() override;

    // The bands this canvas leaves free: the screen's, and its own bottom band at least unless no banner
    // can show.
    ScreenInsets Insets(ScreenInsets screen, BannerOutlook outlook) const;
    // The same for the engine's screen and outlook.
    ScreenInsets Insets(const Engine& engine) const;

    // Screen pixels per reference pixel.
    float ScaleFor(glm::vec2 screen) const { return ScaleFor(screen, referenceResolution, scaleMode); }
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, const std::string& mode);
};

}  // namespace kolibri
