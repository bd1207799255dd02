// Which part of the screen's 3D frame changed since the frame kept from before, so that only that part is
// drawn again. A piece that moved or changed its look damages its old and its new place on screen (the box
// around its mesh, projected). A changed camera, light, fog or background, a shadow or particle that moved,
// another number of pieces or another screen size changes the whole frame.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/anim/Billboard.h"
#include "platform/render/DrawItem.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/MeshData.h"
#include "platform/render/Viewport.h"

namespace kolibri::render {

class FrameDamage {
  public:
    enum class Change { NONE, PART, WHOLE };
    struct Result {
        Change change = Change::WHOLE;
        Viewport area{};  // for PART: the drawable's pixels to draw again, inside the viewport
    };
    // A mesh's bounds; none for a mesh that draws nothing.
    using BoundsLookup = std::function<std::optional<MeshBounds>(MeshHandle)>;

    // This frame against the kept one; `viewport` is where it is drawn in a drawable of `drawable` pixels.
    Result Compare(const FrameDesc& frame, std::span<const DrawItem> items, Viewport viewport,
                   glm::ivec2 drawable, const BoundsLookup& bounds) const;
    // The frame just drawn in full, or just drawn where Compare said, is the one kept.
    void Keep(const FrameDesc& frame, std::span<const DrawItem> items, Viewport viewport,
              glm::ivec2 drawable);
    // The kept pixels are gone (a new buffer, another scene): the next frame changes the whole.
    void Forget() { kept = false; }

    // Pixels added around a piece's projected box, for the rasteriser's rounding.
    static constexpr int MARGIN = 1;

  private:
    bool SameSetting(const FrameDesc& frame) const;

    bool kept = false;
    FrameDesc desc;
    std::vector<DrawItem> keptItems;
    std::vector<BlobShadow> shadows;
    std::vector<Billboard> billboards;
    Viewport keptViewport{};
    glm::ivec2 keptDrawable{0};
};

}  // namespace kolibri::render
