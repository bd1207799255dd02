/*
 * Bakes one font file at several sizes into an ImGui atlas and later hands out the size that suits
 * a text. Load fills the list from small to large, and Pick relies on that order. The atlas owns
 * the fonts, so it must outlive their use.
 */
#include "platform/host/ui/UiFonts.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

namespace kolibri {

namespace {
// Large glyphs gain nothing from horizontal oversampling but cost atlas space.
constexpr float OVERSAMPLE_BELOW = 40.0f;
constexpr float DEFAULT_FONT_PIXELS = 13.0f;  // the size ImGui's built-in font is made for
}  // namespace

bool UiFonts::Load(ImFontAtlas& atlas, const std::string& file, std::vector<float> pixelSizes) {
    std::sort(pixelSizes.begin(), pixelSizes.end());
    // With an error code the file test reports failure as false and does not throw.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        fonts = {{DEFAULT_FONT_PIXELS, atlas.AddFontDefault()}};
        return false;
    }
    for (const float size : pixelSizes) {
        ImFontConfig config;
        config.OversampleH = size < OVERSAMPLE_BELOW ? 2 : 1;
        config.OversampleV = 1;
        if (ImFont* font =
                atlas.AddFontFromFileTTF(file.c_str(), size, &config, atlas.GetGlyphRangesDefault()))
            fonts.push_back({size, font});
    }
    if (fonts.empty()) {
        fonts = {{DEFAULT_FONT_PIXELS, atlas.AddFontDefault()}};
        return false;
    }
    return true;
}

ImFont* UiFonts::Pick(float pixels) const {
    // With 24, 48, 96 and 160 baked, 30 gives the 48 font and 200 gives the 160 one.
    for (const Baked& b : fonts)
        if (b.pixels >= pixels) return b.font;
    return fonts.empty() ? nullptr : fonts.back().font;
}

}  // namespace kolibri
