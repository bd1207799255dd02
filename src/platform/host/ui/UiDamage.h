// Which parts of the painted UI changed since the last frame. The UI is painted into a draw list every
// frame (cheap, on the CPU); each element's share of it (vertices, indices, textures, clip rectangles) is
// hashed and compared with the last frame's, and an element that appears, goes, moves or changes damages
// its old and its new bounds. Only the damaged rectangles are then drawn again. An element that shows a
// texture drawn elsewhere (a picture slot's render target) is damaged every frame, as its pixels change
// without its vertices.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiRect.h"

namespace kolibri {

// Where one element's vertices and indices begin in the draw list; `key` names the element across frames.
struct UiSpan {
    const void* key = nullptr;
    int firstVertex = 0;
    int firstIndex = 0;
};

class UiDamage {
  public:
    // Textures whose pixels only change along with the vertices that show them (the glyph atlases).
    explicit UiDamage(std::vector<ImTextureID> stableTextures = {}) : stable(std::move(stableTextures)) {}
    void SetStableTextures(std::vector<ImTextureID> textures) { stable = std::move(textures); }

    // Compares this frame's list with the last one. `spans` are in drawing order and cover the list from
    // its first vertex; `screen` bounds every rectangle.
    void Update(const ImDrawList& list, const std::vector<UiSpan>& spans, const UiRect& screen);
    // The next Update damages the whole screen (a new canvas, lost contents).
    void Invalidate() { invalid = true; }

    // Disjoint enough rectangles to draw again, at most MAX_RECTS; empty when nothing changed.
    const std::vector<UiRect>& Damaged() const { return damaged; }
    // The bounds of everything painted this frame: what the canvas holds at all.
    const std::vector<UiRect>& Covered() const { return covered; }

    static constexpr int MAX_RECTS = 4;

  private:
    struct Element {
        std::uint64_t hash = 0;
        UiRect bounds;
        bool empty = true;  // drew nothing, so its bounds mean nothing
        bool live = false;  // shows a texture that changes on its own
        int order = 0;
    };
    Element Measure(const ImDrawList& list, const UiSpan& span, int endVertex, int endIndex,
                    const UiRect& screen) const;
    void Damage(const UiRect& rect, const UiRect& screen);

    std::vector<ImTextureID> stable;
    std::unordered_map<const void*, Element> last;
    std::vector<UiRect> damaged;
    std::vector<UiRect> covered;
    bool invalid = true;
};

}  // namespace kolibri
