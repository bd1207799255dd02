// A font as a signed-distance-field atlas: every glyph the game draws, rendered once by FreeType at one
// size as distances to its outline (128 on the outline, larger inside, `spread` atlas pixels to either
// side), so one glyph quad draws its fill, an outline of any width up to the spread and a clean edge at
// any size. Made at build time into a file beside the font (the game then only reads it) or, without that
// file, rendered when the game starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolibri {

struct SdfGlyph {
    std::uint32_t codepoint = 0;
    // The quad in pixels of the base size, from the pen position on the line's top (baseline at ascent).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Its place in the atlas, in atlas pixels.
    int left = 0, top = 0, width = 0, height = 0;
    float advance = 0;
};

struct SdfFont {
    float basePixels = 0;  // line height (ascent + descent) the glyphs were rendered at
    float spread = 0;      // atlas pixels of distance either side of the outline
    float ascent = 0;
    float descent = 0;  // negative, below the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // one byte per atlas pixel, top row first
    std::vector<SdfGlyph> glyphs;

    // The glyphs the game shows: printable ASCII and Latin-1.
    static std::vector<std::uint32_t> GameCodepoints();
    // Renders the font file's glyphs with FreeType; the reason in `error` when it cannot.
    static std::optional<SdfFont> Render(const std::string& fontFile,
                                         const std::vector<std::uint32_t>& codepoints, float basePixels,
                                         int spread, std::string& error);
    // The atlas as a file and back; Read checks every size against what the file holds.
    bool Write(const std::string& path) const;
    static std::optional<SdfFont> Read(const std::string& path);

    // The atlas file that belongs to a font file: the same name with ".sdf".
    static std::string AtlasFileFor(const std::string& fontFile);
    static constexpr float BASE_PIXELS = 64.0f;
    static constexpr int SPREAD = 10;
};

}  // namespace kolibri
