// The distance-field atlas: distances the right way round, glyph places inside the atlas, and the atlas
// file read back as written or refused when it is damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/host/ui/SdfFont.h"
#include "platform/host/ui/UiFonts.h"

namespace kolibri::test {

namespace {
// Linear search over the glyph list; the pointer points into the font's own vector, so it holds no
// longer than that vector stays unchanged. A character that was not rendered gives null.
const SdfGlyph* Find(const SdfFont& font, char c) {
    for (const SdfGlyph& g : font.glyphs)
        if (g.codepoint == static_cast<std::uint32_t>(c)) return &g;
    return nullptr;
}

// The atlas is one byte per pixel, row by row, so (3, 2) in an atlas 64 wide is byte 2 * 64 + 3 =
// 131. Nothing checks the range; callers pass places inside a glyph's quad.
std::uint8_t At(const SdfFont& font, int x, int y) {
    return font.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(font.width) +
                       static_cast<std::size_t>(x)];
}

class SdfAtlas : public ::testing::Test {
  protected:
    // Runs once for the suite, so the tests share one rendering and must not change it.
    static void SetUpTestSuite() {
        std::string error;
        // A small rendering keeps the test fast; the game's atlas is made the same way.
        font = SdfFont::Render(UiFonts::DefaultFile(), {'I', 'O', ' ', 'g'}, 32.0f, 6, error);
        ASSERT_TRUE(font) << error;
    }
    static inline std::optional<SdfFont> font;
    // The process id keeps test processes that run at the same time off each other's file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kolibri-sdf-" + std::to_string(::getpid()));
    // Removing a file that was never written is no error, so tests that leave the path alone need
    // no case of their own.
    void TearDown() override { std::filesystem::remove(file); }
};
}  // namespace

TEST_F(SdfAtlas, DistancesAreHighInsideTheStrokeAndLowOutside) {
    const SdfGlyph* i = Find(*font, 'I');
    ASSERT_NE(i, nullptr);
    ASSERT_GT(i->width, 0);
    EXPECT_GT(At(*font, i->left + i->width / 2, i->top + i->height / 2), 150) << "the middle of the stroke";
    EXPECT_LT(At(*font, i->left, i->top), 40) << "a corner of the padded quad";
    const SdfGlyph* o = Find(*font, 'O');
    ASSERT_NE(o, nullptr);
    EXPECT_LT(At(*font, o->left + o->width / 2, o->top + o->height / 2), 128)
        << "the hole of the O is outside";
}

TEST_F(SdfAtlas, GlyphsLieInsideTheAtlasApartAndKeepTheirMetrics) {
    ASSERT_EQ(font->glyphs.size(), 4u);
    for (const SdfGlyph& a : font->glyphs) {
        EXPECT_LE(a.left + a.width, font->width);
        EXPECT_LE(a.top + a.height, font->height);
        EXPECT_GT(a.advance, 0.0f);
        for (const SdfGlyph& b : font->glyphs)
            if (&a != &b && a.width > 0 && b.width > 0) {
                // Two quads are apart when one ends at or before the other's start on either axis;
                // touching edges pass. Glyphs of no width are left out, as they take no room.
                EXPECT_TRUE(a.left + a.width <= b.left || b.left + b.width <= a.left ||
                            a.top + a.height <= b.top || b.top + b.height <= a.top);
            }
    }
    EXPECT_EQ(Find(*font, ' ')->width, 0) << "a space is only an advance";
    // The descender of g reaches below the baseline, which lies at the ascent.
    EXPECT_GT(Find(*font, 'g')->y1 - font->spread, std::round(font->ascent));
    // The 32 asked of Render is the whole height from ascent to descent, not the ascent alone.
    EXPECT_NEAR(font->ascent - font->descent, 32.0f, 0.01f);
}

TEST_F(SdfAtlas, AFileReadsBackAsWrittenAndADamagedOneIsRefused) {
    ASSERT_TRUE(font->Write(file.string()));
    const auto back = SdfFont::Read(file.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, font->pixels);
    ASSERT_EQ(back->glyphs.size(), font->glyphs.size());
    EXPECT_EQ(back->glyphs[1].left, font->glyphs[1].left);
    EXPECT_EQ(back->glyphs[1].advance, font->glyphs[1].advance);
    EXPECT_EQ(back->ascent, font->ascent);

    const auto size = std::filesystem::file_size(file);
    // One byte less leaves the start of the file as it was, so the refusal must come from noticing
    // the missing end.
    std::filesystem::resize_file(file, size - 1);
    EXPECT_FALSE(SdfFont::Read(file.string())) << "cut short";
    {
        // The inner block closes the stream, so the 17 bytes are on disk before Read opens the
        // file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "KSDF not an atlas";
    }
    EXPECT_FALSE(SdfFont::Read(file.string()));
    // A path below a regular file cannot exist, so this is the case of a file that does not open.
    EXPECT_FALSE(SdfFont::Read((file / "missing").string()));
    // The last extension is replaced, or one is added where there is none; the dot in the
    // directory b.c is not taken for one.
    EXPECT_EQ(SdfFont::AtlasFileFor("/a/b.c/Font.ttf"), "/a/b.c/Font.sdf");
    EXPECT_EQ(SdfFont::AtlasFileFor("/a/b.c/Font"), "/a/b.c/Font.sdf");
}

}  // namespace kolibri::test
