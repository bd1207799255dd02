/*
 * Draws small named glyphs into an ImGui draw list. DrawIcon looks the name up in a fixed table of
 * drawing functions, fits the largest centred square into the box and passes it on as a Frame,
 * through which the functions place their points, radii and line widths, so an icon scales as a
 * whole and never stretches. A glyph uses the single colour it is given, and nothing is kept
 * between calls. A new icon needs a function with the shared signature and a row in the table,
 * whose length is written out by hand.
 */
#include "platform/ui/UiIcons.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <utility>

namespace kolibri {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Icons are designed on a unit square (0,0 top left) and mapped onto the box.
struct Frame {
    ImVec2 origin;
    float side;
    ImVec2 operator()(float x, float y) const { return {origin.x + x * side, origin.y + y * side}; }
    // Lengths scale with the side but ignore the origin: 0.08 on a 50 pixel square is 4 pixels.
    float Len(float v) const { return v * side; }
};

void Pause(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.18f, 0.1f), f(0.41f, 0.9f), c, f.Len(0.08f));
    l.AddRectFilled(f(0.59f, 0.1f), f(0.82f, 0.9f), c, f.Len(0.08f));
}

void Play(ImDrawList& l, const Frame& f, ImU32 c) {
    const std::array<ImVec2, 3> tri{f(0.24f, 0.08f), f(0.9f, 0.5f), f(0.24f, 0.92f)};
    l.AddConvexPolyFilled(tri.data(), static_cast<int>(tri.size()), c);
}

void Sound(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.06f, 0.36f), f(0.26f, 0.64f), c, f.Len(0.04f));
    const std::array<ImVec2, 4> cone{f(0.22f, 0.36f), f(0.5f, 0.1f), f(0.5f, 0.9f), f(0.22f, 0.64f)};
    l.AddConvexPolyFilled(cone.data(), static_cast<int>(cone.size()), c);
    const float thick = f.Len(0.08f);
    // The arc is only gathered in the list's path until PathStroke draws it and empties the path,
    // so each wave needs its own stroke before the next begins. With y pointing down, angles from
    // -0.3 PI to 0.3 PI give a 108 degree arc that bulges to the right.
    l.PathArcTo(f(0.5f, 0.5f), f.Len(0.2f), -PI * 0.3f, PI * 0.3f);
    l.PathStroke(c, 0, thick);
    l.PathArcTo(f(0.5f, 0.5f), f.Len(0.38f), -PI * 0.3f, PI * 0.3f);
    l.PathStroke(c, 0, thick);
}

void Vibration(ImDrawList& l, const Frame& f, ImU32 c) {
    const float thick = f.Len(0.07f);
    l.AddRect(f(0.32f, 0.08f), f(0.68f, 0.92f), c, f.Len(0.08f), 0, thick);
    l.AddRectFilled(f(0.44f, 0.78f), f(0.56f, 0.83f), c, f.Len(0.02f));
    // The two zigzags mirror each other about x = 0.5: side -1 runs between 0.2 and 0.08, side 1
    // between 0.8 and 0.92.
    for (const float side : {-1.0f, 1.0f}) {
        const float x0 = 0.5f + side * 0.3f;
        const float x1 = 0.5f + side * 0.42f;
        const std::array<ImVec2, 4> zig{f(x0, 0.28f), f(x1, 0.4f), f(x0, 0.6f), f(x1, 0.72f)};
        l.AddPolyline(zig.data(), static_cast<int>(zig.size()), c, 0, thick);
    }
}

void Home(ImDrawList& l, const Frame& f, ImU32 c) {
    const std::array<ImVec2, 3> roof{f(0.5f, 0.06f), f(0.94f, 0.48f), f(0.06f, 0.48f)};
    l.AddConvexPolyFilled(roof.data(), static_cast<int>(roof.size()), c);
    // The body is three blocks around the doorway, so the door shows whatever is behind the icon.
    l.AddRectFilled(f(0.18f, 0.46f), f(0.4f, 0.92f), c);
    l.AddRectFilled(f(0.6f, 0.46f), f(0.82f, 0.92f), c);
    l.AddRectFilled(f(0.4f, 0.46f), f(0.6f, 0.6f), c);
}

void Character(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddCircleFilled(f(0.5f, 0.3f), f.Len(0.2f), c);
    // From PI to 2 PI the arc passes over the top, so the shoulders rise to y 0.58, and the fill
    // closes them with a straight edge at 0.98.
    l.PathArcTo(f(0.5f, 0.98f), f.Len(0.4f), PI, 2.0f * PI);
    l.PathFillConvex(c);
}

void Diamond(ImDrawList& l, const Frame& f, ImU32 c) {
    const std::array<ImVec2, 5> gem{f(0.3f, 0.14f), f(0.7f, 0.14f), f(0.94f, 0.4f), f(0.5f, 0.92f),
                                    f(0.06f, 0.4f)};
    l.AddConvexPolyFilled(gem.data(), static_cast<int>(gem.size()), c);
}
// A chevron pointing left; Right mirrors it.
void Chevron(ImDrawList& l, const Frame& f, ImU32 c, float dir) {
    // With dir 1 the tip is at x 0.3 and the ends at 0.66; with dir -1 the tip is at 0.7 and the
    // ends at 0.34.
    const float x = 0.5f;
    const std::array<ImVec2, 3> arm{f(x + 0.16f * dir, 0.16f), f(x - 0.2f * dir, 0.5f),
                                    f(x + 0.16f * dir, 0.84f)};
    l.AddPolyline(arm.data(), static_cast<int>(arm.size()), c, 0, f.Len(0.16f));
}

void Left(ImDrawList& l, const Frame& f, ImU32 c) {
    Chevron(l, f, c, 1.0f);
}

void Right(ImDrawList& l, const Frame& f, ImU32 c) {
    Chevron(l, f, c, -1.0f);
}

void Lock(ImDrawList& l, const Frame& f, ImU32 c) {
    l.PathArcTo(f(0.5f, 0.4f), f.Len(0.2f), PI, 2.0f * PI);
    l.PathLineTo(f(0.7f, 0.5f));
    l.PathStroke(c, 0, f.Len(0.09f));
    // An arc from PI to PI has no length; it just starts the path at the shackle's left end, (0.3,
    // 0.4), for the left leg.
    l.PathArcTo(f(0.5f, 0.4f), f.Len(0.2f), PI, PI);
    l.PathLineTo(f(0.3f, 0.5f));
    l.PathStroke(c, 0, f.Len(0.09f));
    // The body starts at 0.46 and is drawn last, so it covers the ends of the legs at 0.5.
    l.AddRectFilled(f(0.18f, 0.46f), f(0.82f, 0.92f), c, f.Len(0.08f));
}
}  // namespace

bool DrawIcon(ImDrawList& list, std::string_view name, const UiRect& box, ImU32 color) {
    using Draw = void (*)(ImDrawList&, const Frame&, ImU32);
    static constexpr std::array<std::pair<std::string_view, Draw>, 10> ICONS{{
        {"pause", Pause},
        {"play", Play},
        {"sound", Sound},
        {"vibration", Vibration},
        {"home", Home},
        {"character", Character},
        {"diamond", Diamond},
        {"left", Left},
        {"right", Right},
        {"lock", Lock},
    }};
    const auto it =
        std::find_if(ICONS.begin(), ICONS.end(), [&](const auto& icon) { return icon.first == name; });
    // Names must match exactly, case included. An unknown one draws nothing, and the caller learns
    // it from the result.
    if (it == ICONS.end()) return false;
    const glm::vec2 size = box.Size();
    // A box of 100 by 40 gives a side of 40 that starts 30 pixels in from the left.
    const float side = std::min(size.x, size.y);
    const glm::vec2 origin = box.Center() - glm::vec2(side * 0.5f);
    it->second(list, Frame{{origin.x, origin.y}, side}, color);
    return true;
}

}  // namespace kolibri
