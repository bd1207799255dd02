// Text for the painter: a label laid out in its rectangle (alignment, shrink to fit) and drawn bold with
// an outline ring and a soft drop below, the look of big game numbers.
#pragma once

#include <imgui.h>

#include <string_view>

#include "platform/host/ui/UiFonts.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiStyle.h"

namespace kolibri {

class Label;
class Shadow;

struct UiTextLook {
    float pixels = 32.0f;
    ImU32 color = IM_COL32_WHITE;
    float outline = 0.0f;  // ring thickness in pixels; 0 draws none
    ImU32 outlineColor = IM_COL32_BLACK;
    float drop = 0.0f;  // pixels below
    float dropRight = 0.0f;
    ImU32 dropColor = IM_COL32_BLACK;
};

void DrawTextAt(ImDrawList& list, const ImFont& font, ImVec2 position, std::string_view text,
                const UiTextLook& look);
// The size in pixels the label's text is drawn at in this rectangle: its own, or smaller to fit.
float FittedPixels(const UiFonts& fonts, const Label& label, const UiRect& rect, float unit,
                   const UiStyle& style);
// A Shadow beside the label replaces the built-in drop with its own colour and offset. `pixels`, when
// given, is the size to draw at instead (its group's).
void DrawLabel(ImDrawList& list, const UiFonts& fonts, const Label& label, const UiRect& rect, float unit,
               float alpha, const UiStyle& style, const Shadow* shadow = nullptr, float pixels = 0.0f);

}  // namespace kolibri
