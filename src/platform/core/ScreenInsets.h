// Bands at the screen's top and bottom that something outside the game draws over (a banner ad), in
// density-independent points; canvases lay out in what is left between them.
#pragma once

namespace kolibri {

// A phone screen is this many density-independent points wide.
inline constexpr float POINTS_PER_SCREEN_WIDTH = 360.0f;

struct ScreenInsets {
    float top = 0.0f;
    float bottom = 0.0f;

    // The bands in pixels of a screen this wide.
    float TopPixels(float screenWidth) const { return top * screenWidth / POINTS_PER_SCREEN_WIDTH; }
    float BottomPixels(float screenWidth) const { return bottom * screenWidth / POINTS_PER_SCREEN_WIDTH; }
    bool operator==(const ScreenInsets&) const = default;
};

// Whether a banner can take its band in this run, as far as the ad layer knows yet. Until it knows, a
// canvas keeps its banner band free, so that a banner never covers the game.
enum class BannerOutlook { Unknown, Possible, None };

}  // namespace kolibri
