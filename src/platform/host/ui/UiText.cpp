#include "platform/host/ui/UiText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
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

void Ring(ImDrawList& list, const ImFont& font, float pixels, ImVec2 at, std::string_view text, float radius,
          ImU32 color) {
    const int copies = radius > THICK_OUTLINE ? THICK_RING : THIN_RING;
    for (int i = 0; i < copies; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(copies);
        list.AddText(&font, pixels, {at.x + std::cos(a) * radius, at.y + std::sin(a) * radius}, color,
                     text.data(), text.data() + text.size());
    }
}
}  // namespace

void DrawTextAt(ImDrawList& list, const ImFont& font, ImVec2 position, std::string_view text,
                const UiTextLook& look) {
    if (text.empty()) return;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (look.drop > 0.0f || look.dropRight != 0.0f) {
        const ImVec2 below{position.x + look.dropRight, position.y + look.drop};
        if (look.outline > 0.0f) Ring(list, font, look.pixels, below, text, look.outline, look.dropColor);
        list.AddText(&font, look.pixels, below, look.dropColor, begin, end);
    }
    if (look.outline > 0.0f) Ring(list, font, look.pixels, position, text, look.outline, look.outlineColor);
    list.AddText(&font, look.pixels, position, look.color, begin, end);
}

namespace {
float OutlineFor(const Label& label, float px, float unit, const UiStyle& style) {
    return label.outline ? std::max(style.outlineMin * unit, px * style.outlineFraction) : 0.0f;
}
}  // namespace

float FittedPixels(const UiFonts& fonts, const Label& label, const UiRect& rect, float unit,
                   const UiStyle& style) {
    const float pixels = label.fontSize * unit;
    const ImFont* font = fonts.Pick(pixels);
    if (!font || label.text.empty()) return pixels;
    const ImVec2 size =
        font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, label.text.data(), label.text.data() + label.text.size());
    const float room =
        rect.Size().x - 2.0f * (style.labelPadding * unit + OutlineFor(label, pixels, unit, style));
    return label.fit && size.x > room && room > 0.0f ? pixels * room / size.x : pixels;
}

void DrawLabel(ImDrawList& list, const UiFonts& fonts, const Label& label, const UiRect& rect, float unit,
               float alpha, const UiStyle& style, const Shadow* shadow, float groupPixels) {
    if (label.text.empty() || label.fontSize <= 0.0f) return;
    const float pixels = groupPixels > 0.0f ? groupPixels : FittedPixels(fonts, label, rect, unit, style);
    const ImFont* font = fonts.Pick(pixels);
    if (!font) return;
    const char* begin = label.text.data();
    const char* end = begin + label.text.size();
    const auto outlineFor = [&](float px) { return OutlineFor(label, px, unit, style); };
    const float padding = style.labelPadding * unit;
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, begin, end);
    const float inset = padding + outlineFor(pixels);

    ImVec2 at;
    if (label.align == "left")
        at.x = rect.min.x + inset;
    else if (label.align == "right")
        at.x = rect.max.x - inset - size.x;
    else
        at.x = rect.Center().x - size.x * 0.5f;
    if (label.valign == "top")
        at.y = rect.min.y + inset;
    else if (label.valign == "bottom")
        at.y = rect.max.y - inset - size.y;
    else
        at.y = rect.Center().y - size.y * 0.5f;
    at = {std::round(at.x), std::round(at.y)};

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
    if (shadow) {
        look.drop = shadow->effectDistance.y * unit;
        look.dropRight = shadow->effectDistance.x * unit;
        look.dropColor = Color(shadow->effectColor, alpha);
    }
    DrawTextAt(list, *font, at, label.text, look);
}

}  // namespace kolibri
