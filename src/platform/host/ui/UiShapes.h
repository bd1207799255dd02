// Filled shapes for the painter: plain, rounded and circular boxes, partly filled along a direction or
// round like a clock hand, and soft layered drop shadows. Partial fills cut the shape's outline by
// geometry rather than by scissor rectangles, so they stay right when an animation turns the element.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "platform/ui/UiRect.h"
#include "platform/ui/UiStyle.h"

namespace kolibri {

enum class UiShape { Rect, Round, Circle };

UiShape ShapeOf(const std::string& sprite);

using UiPolygon = std::vector<ImVec2>;

// The shape's outline, clockwise on screen; `radius` rounds a Round box's corners.
UiPolygon ShapeOutline(ImDrawList& list, UiShape shape, const UiRect& rect, float radius);
// The part of a convex polygon where dot(p - point, normal) >= 0.
UiPolygon ClipHalfPlane(const UiPolygon& polygon, ImVec2 point, ImVec2 normal);

void FillShape(ImDrawList& list, UiShape shape, const UiRect& rect, float radius, ImU32 color);
// method: "none", "horizontal" (from the left), "vertical" (from the bottom), "radial" (clockwise from the
// top).
void FillPartly(ImDrawList& list, UiShape shape, const UiRect& rect, float radius, ImU32 color,
                const std::string& method, float amount);
void SoftShadow(ImDrawList& list, UiShape shape, const UiRect& rect, float radius, float unit, float alpha,
                const UiStyle& style);

}  // namespace kolibri
