/*
 * Draws boxes, rounded boxes and circles into an ImGui draw list, whole or filled up to a
 * fraction, and stacks translucent copies of them as a shadow. A whole shape goes straight to
 * ImGui's filled primitives, while a partial one becomes an outline polygon that is clipped by
 * half planes and filled as a convex polygon. The outline is built in the draw list's own path
 * buffer, so a path the caller has begun there is lost.
 */
#include "platform/host/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/ui/ImGuiValues.h"

namespace kolibri {

namespace {
constexpr float HALF_TURN = std::numbers::pi_v<float>;

float Dot(ImVec2 a, ImVec2 b) {
    return a.x * b.x + a.y * b.y;
}
ImVec2 Sub(ImVec2 a, ImVec2 b) {
    return {a.x - b.x, a.y - b.y};
}
ImVec2 Lerp(ImVec2 a, ImVec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Screen direction of a clock angle: 0 points up, growing clockwise.
ImVec2 ClockDirection(float angle) {
    // Screen y grows downward, hence the minus: angle 0 gives (0, -1) and a quarter turn gives (1,
    // 0), to the right.
    return {std::sin(angle), -std::cos(angle)};
}

void FillPolygon(ImDrawList& list, const UiPolygon& polygon, ImU32 color) {
    // Clipping can leave nothing or a sliver, and fewer than three corners enclose no area.
    if (polygon.size() >= 3)
        list.AddConvexPolyFilled(polygon.data(), static_cast<int>(polygon.size()), color);
}
}  // namespace

UiShape ShapeOf(const std::string& sprite) {
    if (sprite == "round") return UiShape::Round;
    if (sprite == "circle") return UiShape::Circle;
    return UiShape::Rect;
}

UiPolygon ShapeOutline(ImDrawList& list, UiShape shape, const UiRect& rect, float radius) {
    list.PathClear();
    if (shape == UiShape::Circle) {
        const glm::vec2 size = rect.Size();
        list.PathArcTo(Im(rect.Center()), std::min(size.x, size.y) * 0.5f, 0.0f, 2.0f * HALF_TURN);
    } else {
        list.PathRect(Im(rect.min), Im(rect.max), shape == UiShape::Round ? radius : 0.0f);
    }
    // Copied out before the path is cleared, because later drawing calls on the list reuse that
    // buffer.
    UiPolygon out(list._Path.begin(), list._Path.end());
    list.PathClear();
    return out;
}

// Walks the edges once, keeping each corner on the inner side and adding a point where an edge
// crosses the line. A convex input stays convex, so results can be clipped again or filled
// directly. An empty polygon gives an empty one.
UiPolygon ClipHalfPlane(const UiPolygon& polygon, ImVec2 point, ImVec2 normal) {
    UiPolygon out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ImVec2 a = polygon[i];
        const ImVec2 b = polygon[(i + 1) % n];
        const float da = Dot(Sub(a, point), normal);
        const float db = Dot(Sub(b, point), normal);
        if (da >= 0.0f) out.push_back(a);
        // The two distances differ in sign here, so the divisor cannot be zero. With da = 3 and db
        // = -1 the cut lies at 3 / 4 of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(Lerp(a, b, da / (da - db)));
    }
    return out;
}

void FillShape(ImDrawList& list, UiShape shape, const UiRect& rect, float radius, ImU32 color) {
    switch (shape) {
        case UiShape::Rect:
            list.AddRectFilled(Im(rect.min), Im(rect.max), color);
            break;
        case UiShape::Round:
            list.AddRectFilled(Im(rect.min), Im(rect.max), color, radius);
            break;
        case UiShape::Circle: {
            const glm::vec2 size = rect.Size();
            list.AddCircleFilled(Im(rect.Center()), std::min(size.x, size.y) * 0.5f, color);
            break;
        }
    }
}

void FillPartly(ImDrawList& list, UiShape shape, const UiRect& rect, float radius, ImU32 color,
                const std::string& method, float amount) {
    if (amount <= 0.0f) return;
    if (method == "none" || method.empty() || amount >= 1.0f)
        return FillShape(list, shape, rect, radius, color);
    const UiPolygon outline = ShapeOutline(list, shape, rect, radius);
    const glm::vec2 size = rect.Size();
    if (method == "horizontal") {
        // The normal points left, so the part left of the cut stays: a box 200 wide starting at x
        // = 100 with amount 0.25 keeps x up to 150.
        FillPolygon(list, ClipHalfPlane(outline, {rect.min.x + size.x * amount, 0.0f}, {-1.0f, 0.0f}), color);
    } else if (method == "vertical") {
        FillPolygon(list, ClipHalfPlane(outline, {0.0f, rect.max.y - size.y * amount}, {0.0f, 1.0f}), color);
    } else if (method == "radial") {
        // Wedges of at most half a turn are convex, so the sweep is cut into up to two of them.
        const ImVec2 c = Im(rect.Center());
        const float sweep = amount * 2.0f * HALF_TURN;
        for (float a0 = 0.0f; a0 < sweep; a0 += HALF_TURN) {
            const float a1 = std::min(sweep, a0 + HALF_TURN);
            // The first cut keeps the half turn that starts at a0, the second the half turn that
            // ends at a1, and their overlap is the wedge between. For amount 0.75 the wedges run
            // from 0 to 180 and from 180 to 270 degrees.
            const UiPolygon half = ClipHalfPlane(outline, c, ClockDirection(a0 + HALF_TURN * 0.5f));
            FillPolygon(list, ClipHalfPlane(half, c, ClockDirection(a1 - HALF_TURN * 0.5f)), color);
        }
    } else {
        FillShape(list, shape, rect, radius, color);
    }
}

void SoftShadow(ImDrawList& list, UiShape shape, const UiRect& rect, float radius, float unit, float alpha,
                const UiStyle& style) {
    if (style.shadowLayers <= 0) return;
    // The opacity is shared out among the layers: 0.4 over 4 layers gives 0.1 each. The early
    // return above also keeps this from dividing by zero.
    const float layerAlpha = style.shadowAlpha * alpha / static_cast<float>(style.shadowLayers);
    const ImU32 color = ImGui::ColorConvertFloat4ToU32({0.0f, 0.0f, 0.0f, layerAlpha});
    const glm::vec2 drop(0.0f, style.shadowDrop * unit);
    // Each layer grows less than the one before: a spread of 8 pixels over 4 layers gives 8, 6, 4
    // and 2. The middle lies under all of them and the rim under the widest alone, which makes the
    // edge fade.
    for (int i = style.shadowLayers; i >= 1; --i) {
        const float grow =
            style.shadowSpread * unit * static_cast<float>(i) / static_cast<float>(style.shadowLayers);
        const UiRect layer{rect.min + drop - glm::vec2(grow), rect.max + drop + glm::vec2(grow)};
        // Plain boxes get rounded layers, and the radius grows with the layer so that the corners
        // stay concentric.
        FillShape(list, shape == UiShape::Rect ? UiShape::Round : shape, layer, radius + grow, color);
    }
}

}  // namespace kolibri
