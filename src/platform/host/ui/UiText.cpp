/*
 * Turns a label into draw-list commands. DrawLabel settles the size, placement and colours once,
 * then passes each line of text to DrawTextAt. That splits on the font: a distance-field run
 * becomes a marker command plus one set of glyph quads, while another font gets its ring from
 * shifted copies. Both ways rely on list order, because what is added later covers what came
 * before: drop first, then the text with its ring.
 */
#include "platform/host/ui/UiText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <numbers>

#include "platform/host/ui/ImGuiValues.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shadow.h"

namespace kolibri {

namespace {
// A thick ring needs more copies to look round.
constexpr float THICK_OUTLINE = 4.0f;
constexpr int THIN_RING = 8;
constexpr int THICK_RING = 16;

// The built-in bitmap font has no distances: its ring is made of offset copies.
void Ring(ImDrawList& list, const ImFont& font, float pixels, ImVec2 at, std::string_view text, float radius,
          ImU32 color) {
    // The copies sit at equal angles, 45 degrees apart for a thin ring and 22.5 for a thick one; a
    // radius of exactly 4 still counts as thin.
    const int copies = radius > THICK_OUTLINE ? THICK_RING : THIN_RING;
    for (int i = 0; i < copies; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(copies);
        list.AddText(&font, pixels, {at.x + std::cos(a) * radius, at.y + std::sin(a) * radius}, color,
                     text.data(), text.data() + text.size());
    }
}

// An outlined label's drop has always been a ring of translucent copies, which pile up to nearly opaque:
// one pass keeps that depth by taking the piled-up opacity.
ImU32 StackedDrop(ImU32 color, float outline) {
    // The ring's copies plus the fill in the middle, so 9 or 17 layers.
    const int copies = (outline > THICK_OUTLINE ? THICK_RING : THIN_RING) + 1;
    const float alpha = static_cast<float>((color >> IM_COL32_A_SHIFT) & 0xff) / 255.0f;
    // Each layer lets 1 - alpha through, so the layers together let through that power of it. With
    // alpha 51 (0.2) and 9 layers, 1 - 0.8^9 is about 0.866, which is stored as 221.
    const float piled = 1.0f - std::pow(1.0f - alpha, static_cast<float>(copies));
    return (color & ~IM_COL32_A_MASK) | (static_cast<ImU32>(std::lround(piled * 255.0f)) << IM_COL32_A_SHIFT);
}

// One run in one pass: the glyph quads after a marker that names their ring.
void DistanceRun(ImDrawList& list, const UiFonts& fonts, const ImFont& font, float pixels, ImVec2 at,
                 std::string_view text, ImU32 color, float outline, ImU32 outlineColor) {
    // An untouched look stands for a run without a ring; it still gets a marker, so the run does
    // not inherit the look of the one before.
    SdfLook look;
    if (outline > 0.0f && (outlineColor & IM_COL32_A_MASK) != 0) {
        // The ring cannot reach further than the distances do; a pixel is left for its soft edge.
        const float reach = fonts.Atlas() ? fonts.Atlas()->spread - 1.0f : 0.0f;
        // Converts the thickness from screen pixels to the font's own size, in which the distances
        // are measured: 3 pixels on text drawn at 32 from a font of size 64 become 6, if the reach
        // allows it.
        look = {outlineColor, std::min(outline * font.FontSize / pixels, reach)};
    }
    // Must come before AddText, since commands are read in order and the look applies to the quads
    // that follow. The index travels inside the pointer value itself and points at nothing.
    list.AddCallback(&SdfLookMarker,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(fonts.LookIndex(look))));
    list.AddText(&font, pixels, at, color, text.data(), text.data() + text.size());
}
}  // namespace

void SdfLookMarker(const ImDrawList* /*list*/, const ImDrawCmd* /*command*/) {}

// Undoes the cast made in DistanceRun. The result means something only for a command whose
// callback is SdfLookMarker.
int SdfLookOf(const ImDrawCmd& command) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(command.UserCallbackData));
}

void DrawTextAt(ImDrawList& list, const UiFonts& fonts, const ImFont& font, ImVec2 position,
                std::string_view text, const UiTextLook& look) {
    if (text.empty()) return;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const bool drop = look.drop > 0.0f || look.dropRight != 0.0f;
    const ImVec2 below{position.x + look.dropRight, position.y + look.drop};
    // AddText needs the font's atlas to be the list's current texture. The empty-text return
    // stands before this push, so every push meets its pop.
    list.PushTextureID(font.ContainerAtlas->TexID);
    if (fonts.DistanceField(&font)) {
        if (drop) {
            // Ring and fill of the drop share one colour here. Without an outline the other path
            // would draw just one copy, so there is nothing to pile up.
            const ImU32 dropColor =
                look.outline > 0.0f ? StackedDrop(look.dropColor, look.outline) : look.dropColor;
            DistanceRun(list, fonts, font, look.pixels, below, text, dropColor, look.outline, dropColor);
        }
        DistanceRun(list, fonts, font, look.pixels, position, text, look.color, look.outline,
                    look.outlineColor);
    } else {
        if (drop) {
            if (look.outline > 0.0f) Ring(list, font, look.pixels, below, text, look.outline, look.dropColor);
            list.AddText(&font, look.pixels, below, look.dropColor, begin, end);
        }
        if (look.outline > 0.0f)
            Ring(list, font, look.pixels, position, text, look.outline, look.outlineColor);
        list.AddText(&font, look.pixels, position, look.color, begin, end);
    }
    list.PopTextureID();
}

void DrawLabel(ImDrawList& list, const UiFonts& fonts, const Label& label, const UiRect& rect, float unit,
               float alpha, const UiStyle& style, const Shadow* shadow) {
    if (label.text.empty() || label.fontSize <= 0.0f) return;
    float pixels = label.fontSize * unit;
    const ImFont* font = fonts.Pick(pixels);
    if (!font) return;
    const char* begin = label.text.data();
    const char* end = begin + label.text.size();
    // The thickness follows the text size but never falls below the style's minimum, so it has to
    // be worked out again whenever the size changes.
    const auto outlineFor = [&](float px) {
        return label.outline ? std::max(style.outlineMin * unit, px * style.outlineFraction) : 0.0f;
    };
    const float padding = style.labelPadding * unit;
    ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, begin, end);
    const float room = rect.Size().x - 2.0f * (padding + outlineFor(pixels));
    // Shrinks in proportion: text 200 wide in a room of 150 goes from 40 pixels to 30. The test on
    // room keeps a box narrower than its margins from giving a zero or negative size. Font and
    // measured size are taken again, as both depend on the pixels.
    if (label.fit && size.x > room && room > 0.0f) {
        pixels *= room / size.x;
        font = fonts.Pick(pixels);
        size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, begin, end);
    }
    // Taken after the shrinking, so it uses the final outline.
    const float inset = padding + outlineFor(pixels);

    // Each line of the text is aligned on its own; the block of lines is placed as a whole vertically.
    const auto lineX = [&](float width) {
        if (label.align == "left") return rect.min.x + inset;
        if (label.align == "right") return rect.max.x - inset - width;
        return rect.Center().x - width * 0.5f;
    };
    ImVec2 at;
    if (label.valign == "top")
        at.y = rect.min.y + inset;
    else if (label.valign == "bottom")
        at.y = rect.max.y - inset - size.y;
    else
        at.y = rect.Center().y - size.y * 0.5f;

    UiTextLook look;
    look.pixels = pixels;
    look.color = Color(label.color, alpha);
    look.outline = outlineFor(pixels);
    look.outlineColor = Color(label.outlineColor, alpha);
    if (label.outline) {
        look.drop = pixels * style.textDrop;
        look.dropColor =
            Color(label.outlineColor * glm::vec4(glm::vec3(style.textDropShade), style.textDropAlpha), alpha);
    }
    // Comes after the built-in drop to override it, and also gives a drop to labels that have no
    // outline.
    if (shadow) {
        look.drop = shadow->effectDistance.y * unit;
        look.dropRight = shadow->effectDistance.x * unit;
        look.dropColor = Color(shadow->effectColor, alpha);
    }
    const std::string_view text = label.text;
    // The <= lets the text after a final newline count as an empty line, which DrawTextAt skips.
    // For "A\nB" start goes 0, 2, 4 and the loop ends, 4 being past the size of 3.
    for (std::size_t start = 0, line = 0; start <= text.size(); ++line) {
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        const std::string_view piece = text.substr(start, stop - start);
        const float width =
            font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size()).x;
        // Lines are one text size apart, matching the height CalcTextSizeA measured for the block,
        // and each starts on a whole pixel.
        const ImVec2 lineAt{std::round(lineX(width)), std::round(at.y + static_cast<float>(line) * pixels)};
        DrawTextAt(list, fonts, *font, lineAt, piece, look);
        start = stop + 1;
    }
}

}  // namespace kolibri
