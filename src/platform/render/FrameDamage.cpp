// Pieces are matched by their place in the frame's list: the scene collects them in the same order each
// frame, so a steady scene lines up one to one.
#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace kolibri::render {
namespace {

// Below this clip-space w a corner is at or behind the eye, where projecting it means nothing.
constexpr float NEAR_W = 1e-4f;

// A pixel rectangle under construction: min inclusive, max exclusive; empty while min >= max.
struct PixelRect {
    glm::ivec2 min{0};
    glm::ivec2 max{0};
    bool Empty() const { return min.x >= max.x || min.y >= max.y; }
    void Add(const PixelRect& r) {
        if (r.Empty()) return;
        if (Empty()) {
            *this = r;
            return;
        }
        min = glm::min(min, r.min);
        max = glm::max(max, r.max);
    }
};

PixelRect Whole(Viewport v) {
    return {{v.x, v.y}, {v.x + v.width, v.y + v.height}};
}

// Where a piece covers the viewport: its mesh's box projected, rounded outwards, cut to the viewport. A box
// that reaches behind the eye may cover anything.
PixelRect Covered(const DrawItem& item, const MeshBounds& bounds, const glm::mat4& viewProj, Viewport v) {
    const glm::mat4 toClip = viewProj * item.model;
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? bounds.max.x : bounds.min.x,
                              (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z);
        const glm::vec4 clip = toClip * glm::vec4(local, 1.0f);
        if (!(clip.w > NEAR_W)) return Whole(v);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Outside the screen, or flat against its edge, it covers no pixel of it.
    if (high.x <= -1.0f || low.x >= 1.0f || high.y <= -1.0f || low.y >= 1.0f) return {};
    const glm::vec2 origin(static_cast<float>(v.x), static_cast<float>(v.y));
    const glm::vec2 size(static_cast<float>(v.width), static_cast<float>(v.height));
    // Far outside the screen the pixel numbers would not fit an int: cut in normalised units first.
    low = glm::clamp(low, glm::vec2(-1.0f), glm::vec2(1.0f));
    high = glm::clamp(high, glm::vec2(-1.0f), glm::vec2(1.0f));
    const glm::vec2 from = origin + (low * 0.5f + 0.5f) * size;
    const glm::vec2 to = origin + (high * 0.5f + 0.5f) * size;
    PixelRect r{glm::ivec2(glm::floor(from)) - FrameDamage::MARGIN,
                glm::ivec2(glm::ceil(to)) + FrameDamage::MARGIN};
    const PixelRect screen = Whole(v);
    r.min = glm::max(r.min, screen.min);
    r.max = glm::min(r.max, screen.max);
    return r;
}

}  // namespace

bool FrameDamage::SameSetting(const FrameDesc& f) const {
    return f.view == desc.view && f.proj == desc.proj && f.cameraPos == desc.cameraPos &&
           f.lightDir == desc.lightDir && f.lightColor == desc.lightColor && f.ambient == desc.ambient &&
           f.fogColor == desc.fogColor && f.fogStart == desc.fogStart && f.fogEnd == desc.fogEnd &&
           f.background == desc.background && std::ranges::equal(f.shadows, shadows) &&
           std::ranges::equal(f.billboards, billboards);
}

FrameDamage::Result FrameDamage::Compare(const FrameDesc& frame, std::span<const DrawItem> items,
                                         Viewport viewport, glm::ivec2 drawable,
                                         const BoundsLookup& bounds) const {
    if (!kept || viewport != keptViewport || drawable != keptDrawable || items.size() != keptItems.size() ||
        !SameSetting(frame))
        return {Change::WHOLE, viewport};
    // The camera is the kept one, so old and new places project alike.
    const glm::mat4 viewProj = frame.proj * frame.view;
    PixelRect damaged;
    const auto add = [&](const DrawItem& item) {
        if (const std::optional<MeshBounds> box = bounds(item.mesh))
            damaged.Add(Covered(item, *box, viewProj, viewport));
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& now = items[i];
        const DrawItem& before = keptItems[i];
        if (now == before) continue;
        add(before);
        add(now);
    }
    if (damaged.Empty()) return {Change::NONE, {}};
    return {Change::PART,
            {damaged.min.x, damaged.min.y, damaged.max.x - damaged.min.x, damaged.max.y - damaged.min.y}};
}

void FrameDamage::Keep(const FrameDesc& frame, std::span<const DrawItem> items, Viewport viewport,
                       glm::ivec2 drawable) {
    kept = true;
    desc = frame;
    keptItems.assign(items.begin(), items.end());
    shadows.assign(frame.shadows.begin(), frame.shadows.end());
    billboards.assign(frame.billboards.begin(), frame.billboards.end());
    desc.shadows = {};
    desc.billboards = {};
    keptViewport = viewport;
    keptDrawable = drawable;
}

}  // namespace kolibri::render
