#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/data/DataError.h"

namespace kolibri {

void Canvas::Awake() {
    if (scaleMode != "matchWidth" && scaleMode != "matchHeight" && scaleMode != "shrink" &&
        scaleMode != "expand")
        throw DataError({"", "object '" + GetObject().Path() + "'", "Canvas.scaleMode"},
                        "unknown mode '" + scaleMode + "' (matchWidth, matchHeight, shrink, expand)");
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        throw DataError({"", "object '" + GetObject().Path() + "'", "Canvas.referenceResolution"},
                        "must be positive");
    if (bannerBand < 0.0f)
        throw DataError({"", "object '" + GetObject().Path() + "'", "Canvas.bannerBand"},
                        "must not be negative");
}

ScreenInsets Canvas::Insets(ScreenInsets screen, BannerOutlook outlook) const {
    // A bottom banner takes the band it needs; a top one leaves the kept band where it is.
    if (outlook != BannerOutlook::None) screen.bottom = std::max(screen.bottom, bannerBand);
    return screen;
}

ScreenInsets Canvas::Insets(const Engine& engine) const {
    return Insets(engine.GetScreenInsets(), engine.GetBannerOutlook());
}

// For a 1000 x 3000 screen and a 500 x 1000 reference the ratios are 2 and 3: "matchWidth" and
// "shrink" give 2, "matchHeight" and "expand" give 3.
float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, const std::string& mode) {
    const float byWidth = screen.x / reference.x;
    const float byHeight = screen.y / reference.y;
    if (mode == "matchWidth") return byWidth;
    if (mode == "matchHeight") return byHeight;
    if (mode == "expand") return std::max(byWidth, byHeight);
    // Handles "shrink" and also any unknown mode passed to the static overload.
    return std::min(byWidth, byHeight);
}

}  // namespace kolibri
