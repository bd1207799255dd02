// Text for the painter: a label laid out in its rectangle (alignment, shrink to fit) and drawn bold with
// an outline ring and a soft drop below, the look of big game numbers. With the distance-field font a run
// is one pass of glyph quads: a marker command before it names its outline (SdfLookMarker), and the
// canvas's shader draws fill and ring from the distances.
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

void DrawTextAt(ImDrawList& list, const UiFonts& fonts, const ImFont& font, ImVec2 position,
                std::string_view text, const UiTextLook& look);
// The callback of the commands that carry a distance-field run's look (its number in UiFonts as the
// callback's data); it is never called, only recognised.
void SdfLookMarker(const ImDrawList* list, const ImDrawCmd* command);
int SdfLookOf(const ImDrawCmd& command);
// A Shadow beside the label replaces the built-in drop with its own colour and offset.
void DrawLabel(ImDrawList& list, const UiFonts& fonts, const Label& label, const UiRect& rect, float unit,
               float alpha, const UiStyle& style, const Shadow* shadow = nullptr);

}  // namespace kolibri
