/*
 * Draws named one-colour icons into an ImGui draw list. DrawIcon looks the name up in a fixed
 * table, fits the largest centred square into the given box and calls the entry's function with a
 * Frame, which turns unit-square coordinates into pixels. The functions keep no state: each
 * appends its shapes to the list, and IconNames reads the same table.
 */
#include "platform/host/ui/UiIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace kolibri {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Icons are designed on a unit square (0,0 top left) and mapped onto the box.
struct Frame {
    // The square's top left corner, in the draw list's pixels.
    ImVec2 origin;
    float side;
    // With the origin at (100, 50) and a side of 40, (0.5, 0.25) becomes (120, 60).
    ImVec2 operator()(float x, float y) const { return {origin.x + x * side, origin.y + y * side}; }
    // For radii, thicknesses and roundings, which scale with the square but must not be shifted by
    // its origin: 0.08 of a side of 40 is 3.2 pixels.
    float Len(float v) const { return v * side; }
};

// The bars mirror each other about x = 0.5, each 0.23 wide with 0.18 between them.
void Pause(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.18f, 0.1f), f(0.41f, 0.9f), c, f.Len(0.08f));
    l.AddRectFilled(f(0.59f, 0.1f), f(0.82f, 0.9f), c, f.Len(0.08f));
}

// The points run clockwise on screen, the order ImGui asks for when it anti-aliases a filled
// polygon.
void Play(ImDrawList& l, const Frame& f, ImU32 c) {
    const std::array<ImVec2, 3> tri{f(0.24f, 0.08f), f(0.9f, 0.5f), f(0.24f, 0.92f)};
    l.AddConvexPolyFilled(tri.data(), static_cast<int>(tri.size()), c);
}

void Sound(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.06f, 0.36f), f(0.26f, 0.64f), c, f.Len(0.04f));
    // The cone starts at 0.22, inside the box that ends at 0.26, so no seam shows between them.
    const std::array<ImVec2, 4> cone{f(0.22f, 0.36f), f(0.5f, 0.1f), f(0.5f, 0.9f), f(0.22f, 0.64f)};
    l.AddConvexPolyFilled(cone.data(), static_cast<int>(cone.size()), c);
    const float thick = f.Len(0.08f);
    l.PathArcTo(f(0.5f, 0.5f), f.Len(0.2f), -PI * 0.3f, PI * 0.3f);
    // PathStroke also empties the path, so the next arc starts afresh and is not joined to this
    // one.
    l.PathStroke(c, 0, thick);
    l.PathArcTo(f(0.5f, 0.5f), f.Len(0.38f), -PI * 0.3f, PI * 0.3f);
    l.PathStroke(c, 0, thick);
}

void Vibration(ImDrawList& l, const Frame& f, ImU32 c) {
    const float thick = f.Len(0.07f);
    l.AddRect(f(0.32f, 0.08f), f(0.68f, 0.92f), c, f.Len(0.08f), 0, thick);
    l.AddRectFilled(f(0.44f, 0.78f), f(0.56f, 0.83f), c, f.Len(0.02f));
    // The sign mirrors the zigzag about the middle: x runs between 0.2 and 0.08 on the left, and
    // between 0.8 and 0.92 on the right.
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
    // The block over the door ends at 0.6, which leaves an opening 0.2 wide and 0.32 high. The
    // body's top at 0.46 reaches under the roof's lower edge at 0.48, so the two join.
    l.AddRectFilled(f(0.4f, 0.46f), f(0.6f, 0.6f), c);
}

void Character(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddCircleFilled(f(0.5f, 0.3f), f.Len(0.2f), c);
    // As y grows downwards, PI to 2 PI is the upper half of the circle. Filling closes it with a
    // flat edge at 0.98; the shoulders' top at 0.58 stays 0.08 clear of the head.
    l.PathArcTo(f(0.5f, 0.98f), f.Len(0.4f), PI, 2.0f * PI);
    l.PathFillConvex(c);
}

void Diamond(ImDrawList& l, const Frame& f, ImU32 c) {
    const std::array<ImVec2, 5> gem{f(0.3f, 0.14f), f(0.7f, 0.14f), f(0.94f, 0.4f), f(0.5f, 0.92f),
                                    f(0.06f, 0.4f)};
    l.AddConvexPolyFilled(gem.data(), static_cast<int>(gem.size()), c);
}

// [SECTION] Menu icons: outlines are strokes, so what is behind shows through their holes.
template <std::size_t N>
void Poly(ImDrawList& l, const std::array<ImVec2, N>& points, ImU32 c) {
    // The points must form a convex outline, so callers split other shapes into several pieces.
    // They write N out, as a braced list gives the compiler nothing to deduce it from.
    l.AddConvexPolyFilled(points.data(), static_cast<int>(N), c);
}

// Centre, radius and thickness are in unit-square terms and scaled here, so callers must not pass
// them through the Frame first. Angles are in radians and grow clockwise on screen. The radius is
// that of the stroke's middle: 0.42 with a thickness of 0.1 covers 0.37 to 0.47.
void Arc(ImDrawList& l, const Frame& f, ImVec2 centre, float radius, float from, float to, ImU32 c,
         float thick) {
    l.PathArcTo(f(centre.x, centre.y), f.Len(radius), from, to);
    l.PathStroke(c, 0, f.Len(thick));
}

// The shaft begins at 0.36, within the head that ends at 0.46, so its rounded left corners are
// hidden.
void Back(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.36f, 0.42f), f(0.86f, 0.58f), c, f.Len(0.06f));
    Poly<3>(l, {f(0.1f, 0.5f), f(0.46f, 0.16f), f(0.46f, 0.84f)}, c);
}

void Close(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddLine(f(0.24f, 0.24f), f(0.76f, 0.76f), c, f.Len(0.15f));
    l.AddLine(f(0.76f, 0.24f), f(0.24f, 0.76f), c, f.Len(0.15f));
}

void Plus(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.42f, 0.14f), f(0.58f, 0.86f), c, f.Len(0.05f));
    l.AddRectFilled(f(0.14f, 0.42f), f(0.86f, 0.58f), c, f.Len(0.05f));
}

void Check(ImDrawList& l, const Frame& f, ImU32 c) {
    const std::array<ImVec2, 3> tick{f(0.16f, 0.52f), f(0.4f, 0.76f), f(0.86f, 0.26f)};
    // Flags of 0 leave the line open; a closed one would join the last point to the first.
    l.AddPolyline(tick.data(), static_cast<int>(tick.size()), c, 0, f.Len(0.15f));
}

void Star(ImDrawList& l, const Frame& f, ImU32 c) {
    // A pentagon with a triangle on each side: every piece is convex.
    std::array<ImVec2, 5> inner{};
    std::array<ImVec2, 5> tips{};
    for (int i = 0; i < 5; ++i) {
        // Tip 0 points straight up and the others follow every 72 degrees, with a notch 36 degrees
        // after each. The centre is at 0.54 because the lower tips reach less far than the upper
        // one: the star spans about 0.06 to 0.93 in height.
        const float tip = -PI * 0.5f + static_cast<float>(i) * 2.0f * PI / 5.0f;
        const float notch = tip + PI / 5.0f;
        tips[static_cast<std::size_t>(i)] = f(0.5f + 0.48f * std::cos(tip), 0.54f + 0.48f * std::sin(tip));
        inner[static_cast<std::size_t>(i)] = f(0.5f + 0.2f * std::cos(notch), 0.54f + 0.2f * std::sin(notch));
    }
    Poly<5>(l, inner, c);
    // (i + 4) % 5 is the notch before tip i, so tip 0 stands between notches 4 and 0. Adding 4
    // instead of subtracting 1 keeps the unsigned index from wrapping below zero.
    for (std::size_t i = 0; i < 5; ++i) Poly<3>(l, {inner[(i + 4) % 5], tips[i], inner[i]}, c);
}

void Gear(ImDrawList& l, const Frame& f, ImU32 c) {
    // The stroke covers radii 0.16 to 0.32, which leaves a hole of radius 0.16 in the middle.
    Arc(l, f, {0.5f, 0.5f}, 0.24f, 0.0f, 2.0f * PI, c, 0.16f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * PI / 4.0f;
        const ImVec2 along{std::cos(a), std::sin(a)};
        // Perpendicular to the tooth and 0.08 long, so s = 1 is half the tooth's width at its
        // root.
        const ImVec2 side{-along.y * 0.08f, along.x * 0.08f};
        const auto at = [&](float r, float s) {
            return f(0.5f + along.x * r + side.x * s, 0.5f + along.y * r + side.y * s);
        };
        // A tooth starts at 0.28, inside the ring's outer rim at 0.32, so it is joined to it. It
        // narrows from a half width of 0.08 to 0.064 at the tip.
        Poly<4>(l, {at(0.28f, -1.0f), at(0.46f, -0.8f), at(0.46f, 0.8f), at(0.28f, 1.0f)}, c);
    }
}

void Cart(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddLine(f(0.04f, 0.18f), f(0.2f, 0.18f), c, f.Len(0.08f));
    Poly<4>(l, {f(0.18f, 0.28f), f(0.92f, 0.28f), f(0.8f, 0.64f), f(0.28f, 0.64f)}, c);
    l.AddCircleFilled(f(0.34f, 0.8f), f.Len(0.09f), c);
    l.AddCircleFilled(f(0.74f, 0.8f), f.Len(0.09f), c);
}

void Bag(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.16f, 0.34f), f(0.84f, 0.92f), c, f.Len(0.1f));
    // The upper half of a ring whose ends, at 0.36, lie just below the bag's top edge at 0.34 and
    // so merge with it.
    Arc(l, f, {0.5f, 0.36f}, 0.18f, PI, 2.0f * PI, c, 0.08f);
}

// Three panels that slant in turn up, down and up, like a folded sheet; the gaps of 0.04 between
// them are the folds.
void MapIcon(ImDrawList& l, const Frame& f, ImU32 c) {
    Poly<4>(l, {f(0.08f, 0.2f), f(0.34f, 0.1f), f(0.34f, 0.8f), f(0.08f, 0.9f)}, c);
    Poly<4>(l, {f(0.38f, 0.1f), f(0.62f, 0.2f), f(0.62f, 0.9f), f(0.38f, 0.8f)}, c);
    Poly<4>(l, {f(0.66f, 0.2f), f(0.92f, 0.1f), f(0.92f, 0.8f), f(0.66f, 0.9f)}, c);
}

// The triangle begins at 0.46, above the ring's lower rim at 0.64, so the two read as one drop.
// The ring's hole has a radius of 0.14.
void Pin(ImDrawList& l, const Frame& f, ImU32 c) {
    Poly<3>(l, {f(0.25f, 0.46f), f(0.75f, 0.46f), f(0.5f, 0.96f)}, c);
    Arc(l, f, {0.5f, 0.36f}, 0.21f, 0.0f, 2.0f * PI, c, 0.14f);
}

void Mail(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRect(f(0.1f, 0.22f), f(0.9f, 0.78f), c, f.Len(0.06f), 0, f.Len(0.08f));
    const std::array<ImVec2, 3> flap{f(0.14f, 0.28f), f(0.5f, 0.56f), f(0.86f, 0.28f)};
    l.AddPolyline(flap.data(), static_cast<int>(flap.size()), c, 0, f.Len(0.08f));
}

void Trophy(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.24f, 0.1f), f(0.76f, 0.32f), c);
    // 0 to PI is the lower half of the circle. It starts at 0.3, above the rectangle's end at
    // 0.32, and the stem and the foot overlap by 0.02 in the same way.
    l.PathArcTo(f(0.5f, 0.3f), f.Len(0.26f), 0.0f, PI);
    l.PathFillConvex(c);
    // The handles are half rings that open towards the cup: the left one sweeps its left side, the
    // right one its right side.
    Arc(l, f, {0.24f, 0.3f}, 0.12f, PI * 0.5f, PI * 1.5f, c, 0.07f);
    Arc(l, f, {0.76f, 0.3f}, 0.12f, -PI * 0.5f, PI * 0.5f, c, 0.07f);
    l.AddRectFilled(f(0.44f, 0.54f), f(0.56f, 0.76f), c);
    l.AddRectFilled(f(0.28f, 0.74f), f(0.72f, 0.9f), c, f.Len(0.04f));
}

void Flag(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.18f, 0.08f), f(0.27f, 0.94f), c, f.Len(0.04f));
    Poly<3>(l, {f(0.27f, 0.1f), f(0.88f, 0.31f), f(0.27f, 0.54f)}, c);
}

void Medal(ImDrawList& l, const Frame& f, ImU32 c) {
    Poly<4>(l, {f(0.22f, 0.04f), f(0.4f, 0.04f), f(0.54f, 0.4f), f(0.38f, 0.44f)}, c);
    Poly<4>(l, {f(0.6f, 0.04f), f(0.78f, 0.04f), f(0.62f, 0.44f), f(0.46f, 0.4f)}, c);
    // The ring's inner rim is at 0.17 and the disc ends at 0.11, so a gap of 0.06 keeps them
    // apart.
    Arc(l, f, {0.5f, 0.66f}, 0.22f, 0.0f, 2.0f * PI, c, 0.1f);
    l.AddCircleFilled(f(0.5f, 0.66f), f.Len(0.11f), c);
}

void Grid(ImDrawList& l, const Frame& f, ImU32 c) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Cells of 0.22 at a pitch of 0.29 leave gaps of 0.07. The last one ends at 0.1 + 0.58
            // + 0.22 = 0.9, so the margins are equal on both sides.
            const float x = 0.1f + static_cast<float>(col) * 0.29f;
            const float y = 0.1f + static_cast<float>(row) * 0.29f;
            l.AddRectFilled(f(x, y), f(x + 0.22f, y + 0.22f), c, f.Len(0.05f));
        }
}

void Gift(ImDrawList& l, const Frame& f, ImU32 c) {
    // The ribbon is the gap between the two halves.
    l.AddRectFilled(f(0.14f, 0.46f), f(0.45f, 0.92f), c, f.Len(0.04f));
    l.AddRectFilled(f(0.55f, 0.46f), f(0.86f, 0.92f), c, f.Len(0.04f));
    l.AddRectFilled(f(0.08f, 0.3f), f(0.45f, 0.42f), c, f.Len(0.03f));
    l.AddRectFilled(f(0.55f, 0.3f), f(0.92f, 0.42f), c, f.Len(0.03f));
    // The loops reach to 0.505 and from 0.495, so they just touch in the middle, and their lower
    // rims at 0.335 run into the lid that starts at 0.3.
    Arc(l, f, {0.37f, 0.2f}, 0.1f, 0.0f, 2.0f * PI, c, 0.07f);
    Arc(l, f, {0.63f, 0.2f}, 0.1f, 0.0f, 2.0f * PI, c, 0.07f);
}

void Coin(ImDrawList& l, const Frame& f, ImU32 c) {
    Arc(l, f, {0.5f, 0.5f}, 0.42f, 0.0f, 2.0f * PI, c, 0.1f);
    l.AddCircleFilled(f(0.5f, 0.5f), f.Len(0.28f), c);
}

void Sun(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddCircleFilled(f(0.5f, 0.5f), f.Len(0.22f), c);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * PI / 4.0f;
        // Rays start at 0.32, which leaves a gap of 0.1 around the disc.
        l.AddLine(f(0.5f + std::cos(a) * 0.32f, 0.5f + std::sin(a) * 0.32f),
                  f(0.5f + std::cos(a) * 0.46f, 0.5f + std::sin(a) * 0.46f), c, f.Len(0.08f));
    }
}

void Moon(ImDrawList& l, const Frame& f, ImU32 c) {
    // A strip of quads between the outer circle and the circle that bites into it, each one convex.
    constexpr int STEPS = 24;
    const ImVec2 outer{0.5f, 0.5f};
    const ImVec2 bite{0.68f, 0.38f};
    constexpr float R = 0.42f;
    constexpr float BITE_R = 0.34f;
    const auto innerAt = [&](ImVec2 dir) {
        // Where the ray from the outer centre leaves the bite circle, or the outer rim if it misses it.
        const ImVec2 d{outer.x - bite.x, outer.y - bite.y};
        // With d from the bite's centre to the outer one and a unit dir, the crossing solves t * t
        // + 2 * b * t + dot(d, d) - BITE_R * BITE_R = 0.
        const float b = d.x * dir.x + d.y * dir.y;
        const float disc = b * b - (d.x * d.x + d.y * d.y - BITE_R * BITE_R);
        // The larger root is where the ray leaves the bite circle. Straight down, b is 0.12 and
        // disc 0.0832, so t is about 0.168 and the crescent there runs from 0.168 to 0.42. The
        // clamp keeps the inner edge within the rim: at the first angle t would be about 0.429, is
        // held at 0.42, and the strip closes to a point.
        const float t = disc < 0.0f ? R : std::clamp(-b + std::sqrt(disc), 0.0f, R);
        return f(outer.x + dir.x * t, outer.y + dir.y * t);
    };
    // The sweep runs clockwise from 18 to 252 degrees, in 24 steps of 9.75 degrees.
    const float from = PI * 0.1f;
    const float to = PI * 1.4f;
    // 24 quads need 25 pairs of points, hence the extra one here and the <= in the loop.
    std::array<ImVec2, STEPS + 1> rim{};
    std::array<ImVec2, STEPS + 1> edge{};
    for (int i = 0; i <= STEPS; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / STEPS;
        const ImVec2 d{std::cos(a), std::sin(a)};
        rim[static_cast<std::size_t>(i)] = f(outer.x + d.x * R, outer.y + d.y * R);
        edge[static_cast<std::size_t>(i)] = innerAt(d);
    }
    // Anti-aliased quads would show their seams; the strip is filled hard and its two edges smoothed.
    const ImDrawListFlags flags = l.Flags;
    l.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (std::size_t i = 0; i < STEPS; ++i) Poly<4>(l, {rim[i], rim[i + 1], edge[i + 1], edge[i]}, c);
    // The list is shared with whatever is painted next, whose fills would lose their smooth edges
    // if the flag stayed off.
    l.Flags = flags;
    // The width is one pixel and not a share of the side, as the line only softens the edge at
    // whatever size the icon has.
    l.AddPolyline(rim.data(), static_cast<int>(rim.size()), c, 0, 1.0f);
    l.AddPolyline(edge.data(), static_cast<int>(edge.size()), c, 0, 1.0f);
}

// A chevron pointing left; Right mirrors it.
void Chevron(ImDrawList& l, const Frame& f, ImU32 c, float dir) {
    const float x = 0.5f;
    // With dir 1 the point is at x = 0.3 and the arms end at 0.66; with -1 they are at 0.7 and
    // 0.34.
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
    // Carries the shackle down its right side to 0.5, inside the body that starts at 0.46.
    l.PathLineTo(f(0.7f, 0.5f));
    l.PathStroke(c, 0, f.Len(0.09f));
    // An arc from PI to PI is a single spot, the shackle's left end at (0.3, 0.4), from which the
    // left leg is drawn.
    l.PathArcTo(f(0.5f, 0.4f), f.Len(0.2f), PI, PI);
    l.PathLineTo(f(0.3f, 0.5f));
    l.PathStroke(c, 0, f.Len(0.09f));
    l.AddRectFilled(f(0.18f, 0.46f), f(0.82f, 0.92f), c, f.Len(0.08f));
}

// A tennis ball's two seams, to lay over a round image.
void Ball(ImDrawList& l, const Frame& f, ImU32 c) {
    // The circles' centres lie outside the square, so only a shallow curve of each shows: the left
    // one bulges in to -0.22 + 0.55 = 0.33, the right one to 0.67.
    Arc(l, f, {-0.22f, 0.5f}, 0.55f, -0.75f, 0.75f, c, 0.07f);
    Arc(l, f, {1.22f, 0.5f}, 0.55f, PI - 0.75f, PI + 0.75f, c, 0.07f);
}

void Racket(ImDrawList& l, const Frame& f, ImU32 c) {
    Arc(l, f, {0.5f, 0.34f}, 0.26f, 0.0f, 2.0f * PI, c, 0.08f);
    // The strings stop short of the ring's middle line. At 0.08 off the centre that line is about
    // 0.247 away, while the strings reach 0.22 up and down and 0.23 to the sides.
    for (const float x : {0.42f, 0.58f}) l.AddLine(f(x, 0.12f), f(x, 0.56f), c, f.Len(0.03f));
    for (const float y : {0.26f, 0.42f}) l.AddLine(f(0.27f, y), f(0.73f, y), c, f.Len(0.03f));
    Poly<3>(l, {f(0.4f, 0.58f), f(0.6f, 0.58f), f(0.5f, 0.7f)}, c);
    l.AddRectFilled(f(0.44f, 0.62f), f(0.56f, 0.96f), c, f.Len(0.04f));
}

void Cap(ImDrawList& l, const Frame& f, ImU32 c) {
    l.PathArcTo(f(0.44f, 0.64f), f.Len(0.34f), PI, 2.0f * PI);
    l.PathFillConvex(c);
    // The peak runs on to 0.96, past the dome's right end at 0.78, which makes the cap face right.
    l.AddRectFilled(f(0.4f, 0.6f), f(0.96f, 0.72f), c, f.Len(0.06f));
    l.AddCircleFilled(f(0.44f, 0.28f), f.Len(0.05f), c);
}

void Bottle(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddRectFilled(f(0.4f, 0.04f), f(0.6f, 0.14f), c, f.Len(0.03f));
    l.AddRectFilled(f(0.43f, 0.14f), f(0.57f, 0.3f), c);
    l.AddRectFilled(f(0.3f, 0.28f), f(0.7f, 0.96f), c, f.Len(0.1f));
}

void Band(ImDrawList& l, const Frame& f, ImU32 c) {
    Arc(l, f, {0.5f, 0.5f}, 0.3f, 0.0f, 2.0f * PI, c, 0.18f);
}

void Chest(ImDrawList& l, const Frame& f, ImU32 c) {
    // The lid's flat edge is at 0.46 and the box starts at 0.5; the strip left between them is the
    // chest's opening.
    l.PathArcTo(f(0.5f, 0.46f), f.Len(0.38f), PI, 2.0f * PI);
    l.PathFillConvex(c);
    l.AddRectFilled(f(0.12f, 0.5f), f(0.88f, 0.9f), c, f.Len(0.05f));
}

void Bolt(ImDrawList& l, const Frame& f, ImU32 c) {
    Poly<3>(l, {f(0.58f, 0.04f), f(0.18f, 0.56f), f(0.54f, 0.56f)}, c);
    Poly<3>(l, {f(0.46f, 0.44f), f(0.82f, 0.44f), f(0.42f, 0.96f)}, c);
}

// Two beamed eighth notes.
void Note(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddCircleFilled(f(0.3f, 0.76f), f.Len(0.14f), c);
    l.AddCircleFilled(f(0.74f, 0.66f), f.Len(0.14f), c);
    // A stem's right edge lies on its note head's right edge: 0.3 + 0.14 = 0.44, and 0.74 + 0.14 =
    // 0.88 for the other.
    l.AddRectFilled(f(0.36f, 0.22f), f(0.44f, 0.76f), c);
    l.AddRectFilled(f(0.8f, 0.12f), f(0.88f, 0.66f), c);
    Poly<4>(l, {f(0.36f, 0.2f), f(0.88f, 0.08f), f(0.88f, 0.24f), f(0.36f, 0.36f)}, c);
}

void Bell(ImDrawList& l, const Frame& f, ImU32 c) {
    l.AddCircleFilled(f(0.5f, 0.12f), f.Len(0.07f), c);
    l.PathArcTo(f(0.5f, 0.44f), f.Len(0.28f), PI, 2.0f * PI);
    l.PathLineTo(f(0.84f, 0.76f));
    l.PathLineTo(f(0.16f, 0.76f));
    l.PathFillConvex(c);
    l.AddCircleFilled(f(0.5f, 0.84f), f.Len(0.1f), c);
}

using Draw = void (*)(ImDrawList&, const Frame&, ImU32);
// The names are what callers pass to DrawIcon. The size has to follow the rows: too small does not
// compile, and too large leaves entries with a null function pointer.
constexpr std::array<std::pair<std::string_view, Draw>, 38> ICONS{{
    {"pause", Pause},     {"play", Play},
    {"sound", Sound},     {"vibration", Vibration},
    {"home", Home},       {"character", Character},
    {"diamond", Diamond}, {"back", Back},
    {"close", Close},     {"plus", Plus},
    {"check", Check},     {"star", Star},
    {"gear", Gear},       {"cart", Cart},
    {"bag", Bag},         {"map", MapIcon},
    {"pin", Pin},         {"mail", Mail},
    {"trophy", Trophy},   {"flag", Flag},
    {"medal", Medal},     {"grid", Grid},
    {"gift", Gift},       {"coin", Coin},
    {"sun", Sun},         {"moon", Moon},
    {"lock", Lock},       {"ball", Ball},
    {"racket", Racket},   {"cap", Cap},
    {"bottle", Bottle},   {"band", Band},
    {"chest", Chest},     {"bolt", Bolt},
    {"left", Left},       {"right", Right},
    {"note", Note},       {"bell", Bell},
}};
}  // namespace

// The names come in table order and view string literals, so they stay valid as long as the
// program runs.
std::vector<std::string_view> IconNames() {
    std::vector<std::string_view> names;
    for (const auto& icon : ICONS) names.push_back(icon.first);
    return names;
}

bool DrawIcon(ImDrawList& list, std::string_view name, const UiRect& box, ImU32 color) {
    const auto it =
        std::find_if(ICONS.begin(), ICONS.end(), [&](const auto& icon) { return icon.first == name; });
    if (it == ICONS.end()) return false;
    const glm::vec2 size = box.Size();
    // The shorter side decides, and the square is centred along the longer one: a box of 60 by 40
    // at (0, 0) gives a side of 40 and an origin of (10, 0).
    const float side = std::min(size.x, size.y);
    const glm::vec2 origin = box.Center() - glm::vec2(side * 0.5f);
    it->second(list, Frame{{origin.x, origin.y}, side}, color);
    return true;
}

}  // namespace kolibri
