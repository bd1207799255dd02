/*
 * Turns a font's outlines into an atlas of signed distance fields and stores that atlas in a small
 * binary file. Render sizes the font through FreeType, renders each requested glyph it finds and
 * hands them to Pack, which places them on shelves and copies their pixels into one image. Write
 * and Read are a pair: they must agree on field order and types, and Read checks the header before
 * it allocates the image. AtlasFileFor ties an atlas to its font by name.
 */
#include "platform/host/ui/SdfFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>

namespace kolibri {

namespace {
constexpr char MAGIC[4] = {'K', 'S', 'D', 'F'};
// Read refuses a file with another number, so raise this whenever the layout in Write changes.
constexpr std::uint32_t VERSION = 1;
constexpr int ATLAS_GAP = 1;  // atlas pixels between glyphs, so filtering never reaches a neighbour
// This limit and the next bound what Read accepts, so a damaged header cannot ask for a huge
// allocation.
constexpr int MAX_ATLAS_SIDE = 8192;
constexpr std::uint32_t MAX_GLYPHS = 1u << 16;

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// One glyph's distances before packing.
struct Rendered {
    SdfGlyph glyph;
    // Rows lie tightly one after another, width bytes each; empty for a glyph without an image,
    // such as a space.
    std::vector<std::uint8_t> pixels;
};

// Shelves across an atlas as wide as a square of the glyphs' area would be, tallest glyphs first.
void Pack(std::vector<Rendered>& rendered, SdfFont& font) {
    long area = 0;
    for (const Rendered& r : rendered)
        area += static_cast<long>(r.glyph.width + ATLAS_GAP) * (r.glyph.height + ATLAS_GAP);
    // The side doubles from 64 until its square holds the area, gaps included: an area of 10000
    // gives 128, as 64 squared is only 4096.
    int width = 64;
    while (static_cast<long>(width) * width < area) width *= 2;
    // Indices are sorted, not the glyphs, so the font's glyph list below keeps the order in which
    // the codepoints were given.
    std::vector<std::size_t> order(rendered.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rendered[a].glyph.height > rendered[b].glyph.height;
    });
    int x = 0, y = 0, shelf = 0;
    for (const std::size_t i : order) {
        SdfGlyph& g = rendered[i].glyph;
        if (g.width == 0) continue;
        // A glyph that does not fit in the rest of the row starts a new shelf under the tallest
        // one of the current shelf.
        if (x + g.width > width) {
            x = 0;
            y += shelf + ATLAS_GAP;
            shelf = 0;
        }
        g.left = x;
        g.top = y;
        x += g.width + ATLAS_GAP;
        shelf = std::max(shelf, g.height);
    }
    font.width = width;
    // A font with only blank glyphs still gets one row, because Read rejects an atlas of height
    // zero.
    font.height = std::max(1, y + shelf);
    // Zero means far outside an outline in FreeType's distance fields, so the gaps between glyphs
    // stay empty.
    font.pixels.assign(static_cast<std::size_t>(font.width) * static_cast<std::size_t>(font.height), 0);
    for (const Rendered& r : rendered) {
        const SdfGlyph& g = r.glyph;
        for (int row = 0; row < g.height; ++row)
            std::memcpy(
                &font.pixels[static_cast<std::size_t>(g.top + row) * static_cast<std::size_t>(font.width) +
                             static_cast<std::size_t>(g.left)],
                &r.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width)],
                static_cast<std::size_t>(g.width));
        font.glyphs.push_back(g);
    }
}

template <class T>
void Put(std::ofstream& out, const T& value) {
    // Writes the value's bytes as they lie in memory, so the file has the byte order of the
    // machine that wrote it.
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool Get(std::ifstream& in, T& value) {
    // False on a short read too. The size is that of the whole value, so an array such as Read's
    // place is filled in one call.
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}
}  // namespace

std::vector<std::uint32_t> SdfFont::GameCodepoints() {
    std::vector<std::uint32_t> codepoints;
    // Printable ASCII, then the upper part of Latin-1, leaving out the control codes between them:
    // 95 and 96 codepoints, 191 in all.
    for (std::uint32_t c = 0x20; c < 0x7f; ++c) codepoints.push_back(c);
    for (std::uint32_t c = 0xa0; c <= 0xff; ++c) codepoints.push_back(c);
    return codepoints;
}

std::optional<SdfFont> SdfFont::Render(const std::string& fontFile,
                                       const std::vector<std::uint32_t>& codepoints, float basePixels,
                                       int spread, std::string& error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "FreeType does not start";
        return std::nullopt;
    }
    // Declared before the face so that it is destroyed after it: FT_Done_FreeType also frees the
    // library's faces, and the face's own deleter must run first.
    const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Int spreadValue = spread;
    // The spread is a property of FreeType's sdf module and not of a face, so it is set before any
    // glyph is rendered. A FreeType without that module fails here.
    if (FT_Property_Set(library.get(), "sdf", "spread", &spreadValue) != 0) {
        error = "this FreeType renders no distance fields";
        return std::nullopt;
    }
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        error = "cannot read the font " + fontFile;
        return std::nullopt;
    }
    const std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (!FT_IS_SCALABLE(face.get()) || face->ascender - face->descender <= 0) {
        error = "the font has no outlines";
        return std::nullopt;
    }
    // Sized so that ascent plus descent is `basePixels`, as line heights are given everywhere else.
    const double perUnit = basePixels / static_cast<double>(face->ascender - face->descender);
    // With an ascender of 1900, a descender of -500, 2000 units per em and basePixels 48, perUnit
    // is 0.02 and the em 40 pixels. FreeType takes the size in 64ths of a point, here 2560, and at
    // 72 dpi a point is a pixel.
    const double em = perUnit * face->units_per_EM;
    if (FT_Set_Char_Size(face.get(), 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72) != 0) {
        error = "the font cannot be sized";
        return std::nullopt;
    }
    SdfFont font;
    font.basePixels = basePixels;
    font.spread = static_cast<float>(spread);
    font.ascent = static_cast<float>(face->ascender * perUnit);
    font.descent = static_cast<float>(face->descender * perUnit);
    // Rounded because bitmaps sit at whole-pixel offsets from the baseline; y0 then counts down
    // from the line's top. With a baseline of 38 and a bitmap_top of 30, y0 is 8.
    const float baseline = std::round(font.ascent);
    std::vector<Rendered> rendered;
    for (const std::uint32_t c : codepoints) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), c);
        // Index 0 is the font's missing-glyph box; the codepoint is left out instead of being
        // drawn as that box.
        if (index == 0) continue;
        // Hinting would bend the outlines to the pixel grid of this one size, while a distance
        // field is drawn at many.
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Rendered r;
        r.glyph.codepoint = c;
        // The linear advance is in 16.16 fixed point and not rounded to whole pixels: 1310720 is
        // 20.
        r.glyph.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        // A glyph with no outline, or one that fails to render, keeps its advance with a width of
        // zero, so text still moves on past it.
        if (slot->outline.n_points > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0) {
            const FT_Bitmap& b = slot->bitmap;
            r.glyph.width = static_cast<int>(b.width);
            r.glyph.height = static_cast<int>(b.rows);
            r.glyph.x0 = static_cast<float>(slot->bitmap_left);
            r.glyph.y0 = baseline - static_cast<float>(slot->bitmap_top);
            r.glyph.x1 = r.glyph.x0 + static_cast<float>(b.width);
            r.glyph.y1 = r.glyph.y0 + static_cast<float>(b.rows);
            r.pixels.resize(static_cast<std::size_t>(b.width) * b.rows);
            // Copied row by row because the bitmap's pitch may differ from its width, while the
            // stored rows have no padding.
            for (unsigned row = 0; row < b.rows; ++row)
                std::memcpy(&r.pixels[static_cast<std::size_t>(row) * b.width],
                            b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, b.width);
        }
        rendered.push_back(std::move(r));
    }
    if (rendered.empty()) {
        error = "the font has none of the game's glyphs";
        return std::nullopt;
    }
    Pack(rendered, font);
    return font;
}

bool SdfFont::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(MAGIC, sizeof MAGIC);
    Put(out, VERSION);
    for (const float f : {basePixels, spread, ascent, descent}) Put(out, f);
    // Sizes go out as 32-bit integers, the types Read expects, whatever the width of the members.
    Put(out, static_cast<std::int32_t>(width));
    Put(out, static_cast<std::int32_t>(height));
    Put(out, static_cast<std::uint32_t>(glyphs.size()));
    for (const SdfGlyph& g : glyphs) {
        Put(out, g.codepoint);
        for (const float f : {g.x0, g.y0, g.x1, g.y1, g.advance}) Put(out, f);
        for (const int i : {g.left, g.top, g.width, g.height}) Put(out, static_cast<std::int32_t>(i));
    }
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // A failed open or write leaves the stream failed, so this single test also reports trouble
    // from the calls above.
    return static_cast<bool>(out);
}

std::optional<SdfFont> SdfFont::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[sizeof MAGIC] = {};
    std::uint32_t version = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0 || !Get(in, version) ||
        version != VERSION)
        return std::nullopt;
    SdfFont font;
    std::int32_t w = 0, h = 0;
    std::uint32_t count = 0;
    if (!Get(in, font.basePixels) || !Get(in, font.spread) || !Get(in, font.ascent) ||
        !Get(in, font.descent) || !Get(in, w) || !Get(in, h) || !Get(in, count))
        return std::nullopt;
    // The negated comparisons also turn away NaN, which a plain test for zero or less would let
    // through.
    if (w <= 0 || h <= 0 || w > MAX_ATLAS_SIDE || h > MAX_ATLAS_SIDE || count == 0 || count > MAX_GLYPHS ||
        !(font.basePixels > 0.0f) || !(font.spread > 0.0f))
        return std::nullopt;
    font.width = w;
    font.height = h;
    for (std::uint32_t i = 0; i < count; ++i) {
        SdfGlyph g;
        std::int32_t place[4] = {};
        if (!Get(in, g.codepoint) || !Get(in, g.x0) || !Get(in, g.y0) || !Get(in, g.x1) || !Get(in, g.y1) ||
            !Get(in, g.advance) || !Get(in, place))
            return std::nullopt;
        g.left = place[0];
        g.top = place[1];
        g.width = place[2];
        g.height = place[3];
        if (g.left < 0 || g.top < 0 || g.width < 0 || g.height < 0 || g.left + g.width > w ||
            g.top + g.height > h)
            return std::nullopt;
        font.glyphs.push_back(g);
    }
    // The side limit keeps this at 64 MiB or less. Pixels that end early fail the read below;
    // bytes after them are ignored.
    font.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!in.read(reinterpret_cast<char*>(font.pixels.data()),
                 static_cast<std::streamsize>(font.pixels.size())))
        return std::nullopt;
    return font;
}

std::string SdfFont::AtlasFileFor(const std::string& fontFile) {
    const std::size_t dot = fontFile.find_last_of('.');
    const std::size_t slash = fontFile.find_last_of('/');
    // A dot counts only after the last slash: fonts/Game.ttf becomes fonts/Game.sdf, while
    // fonts.v2/Game has no extension and becomes fonts.v2/Game.sdf.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? fontFile.substr(0, dot) : fontFile) + ".sdf";
}

}  // namespace kolibri
