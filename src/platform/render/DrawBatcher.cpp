// Opaque items are grouped by mesh, texture, lighting and whether they are large. An item's depth is the
// distance to its far side (centre distance plus a radius from its scale, meshes being about unit sized), so
// a wide floor counts as far even where it passes under the camera. Small groups come first, then large
// ones (floors, stands, walls), each kind by its nearest item, and every group's items near to far: the
// figures and the court are drawn before the ground and the stands they cover. Ties fall back to the
// group key and submission order, so the result is deterministic. Blended keys hold the inverted
// distance so far items come first; they are few and sorted.
#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <bit>
#include <glm/geometric.hpp>
#include <limits>

namespace kolibri::render {
namespace {

constexpr std::uint64_t UNLIT_BIT = 1ull << 62;
constexpr std::uint64_t VERTEX_LIT_BIT = 1ull << 61;
constexpr int TEXTURE_SHIFT = 32;
constexpr std::uint64_t TEXTURE_MASK = (1ull << 29) - 1;

// Items wider than this (metres) are drawn after all the small ones: they are what the rest stands on or
// in front of.
constexpr float LARGE_RADIUS = 8.0f;

float RadiusOf(const glm::mat4& model) {
    const glm::vec3 extent(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                           glm::length(glm::vec3(model[2])));
    return 0.5f * glm::length(extent);
}

std::uint64_t OpaqueKey(const DrawItem& item) {
    const std::uint64_t unlit = item.material.unlit ? UNLIT_BIT : 0;
    const std::uint64_t vertexLit = item.material.vertexLit ? VERTEX_LIT_BIT : 0;
    const std::uint64_t texture = (item.material.texture.index & TEXTURE_MASK) << TEXTURE_SHIFT;
    return unlit | vertexLit | texture | item.mesh.index;
}

std::uint64_t BlendedKey(const DrawItem& item, glm::vec3 cameraPos) {
    const glm::vec3 offset = glm::vec3(item.model[3]) - cameraPos;
    // Non-negative floats order like their bit patterns; inverting puts the farthest first.
    const auto distanceBits = std::bit_cast<std::uint32_t>(glm::dot(offset, offset));
    return static_cast<std::uint64_t>(~distanceBits);
}

bool SameBatch(const Batch& batch, const DrawItem& item) {
    return batch.mesh == item.mesh && batch.texture == item.material.texture &&
           batch.unlit == item.material.unlit && batch.vertexLit == item.material.vertexLit &&
           batch.blended == item.material.Blended();
}

}  // namespace

std::uint32_t DrawBatcher::GroupOf(const DrawItem& item, bool large) {
    const auto matches = [&](const Group& g) {
        return g.mesh == item.mesh && g.texture == item.material.texture && g.unlit == item.material.unlit &&
               g.vertexLit == item.material.vertexLit && g.large == large;
    };
    // A figure's pieces come in the same order for every figure, so the group after the last one found is
    // nearly always the next item's.
    if (lastGroup_ + 1 < groups_.size() && matches(groups_[lastGroup_ + 1])) return ++lastGroup_;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (matches(groups_[i])) return lastGroup_ = static_cast<std::uint32_t>(i);
    groups_.push_back({OpaqueKey(item), item.mesh, item.material.texture, item.material.unlit,
                       item.material.vertexLit, large, std::numeric_limits<float>::max(), 0, 0});
    return lastGroup_ = static_cast<std::uint32_t>(groups_.size() - 1);
}

void DrawBatcher::Build(std::span<const DrawItem> items, glm::vec3 cameraPos) {
    groups_.clear();
    lastGroup_ = 0;
    blended_.clear();
    batches_.clear();
    // Room to spare: the count of items moves from frame to frame (effects, reactions), and an exact fit
    // would be given up at the first frame with one more.
    if (itemGroup_.capacity() < items.size()) {
        itemGroup_.reserve(items.size() + items.size() / 2);
        itemDepth_.reserve(itemGroup_.capacity());
        opaqueOrder_.reserve(itemGroup_.capacity());
    }
    itemGroup_.assign(items.size(), NOT_OPAQUE);
    itemDepth_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh.Valid()) continue;
        if (item.material.Blended()) {
            blended_.push_back({BlendedKey(item, cameraPos), static_cast<std::uint32_t>(i)});
            continue;
        }
        const float radius = RadiusOf(item.model);
        const float depth = glm::length(glm::vec3(item.model[3]) - cameraPos) + radius;
        const std::uint32_t g = GroupOf(item, radius > LARGE_RADIUS);
        itemGroup_[i] = g;
        itemDepth_[i] = depth;
        Group& group = groups_[g];
        ++group.count;
        group.nearest = std::min(group.nearest, depth);
    }
    BuildOpaque(items);
    BuildBlended(items);
}

void DrawBatcher::BuildOpaque(std::span<const DrawItem> items) {
    groupOrder_.resize(groups_.size());
    for (std::uint32_t i = 0; i < groupOrder_.size(); ++i) groupOrder_[i] = i;
    // Equal keys (a mesh slot reused under a new generation) keep their first appearance's order.
    // (std::stable_sort would allocate a buffer every frame.)
    std::sort(groupOrder_.begin(), groupOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Group& ga = groups_[a];
        const Group& gb = groups_[b];
        if (ga.large != gb.large) return gb.large;
        if (ga.nearest != gb.nearest) return ga.nearest < gb.nearest;
        return ga.key != gb.key ? ga.key < gb.key : a < b;
    });
    std::uint32_t first = 0;
    for (const std::uint32_t g : groupOrder_) {
        Group& group = groups_[g];
        group.cursor = first;
        batches_.push_back(
            {group.mesh, group.texture, group.unlit, group.vertexLit, false, first, group.count});
        first += group.count;
    }
    firstBlended_ = batches_.size();
    opaqueOrder_.resize(first);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (itemGroup_[i] != NOT_OPAQUE)
            opaqueOrder_[groups_[itemGroup_[i]].cursor++] = static_cast<std::uint32_t>(i);
    for (const Batch& batch : batches_) {
        const auto begin = opaqueOrder_.begin() + batch.firstInstance;
        std::sort(begin, begin + batch.instanceCount, [&](std::uint32_t a, std::uint32_t b) {
            return itemDepth_[a] != itemDepth_[b] ? itemDepth_[a] < itemDepth_[b] : a < b;
        });
    }
    // Every instance is written below; a resize to the same size as last frame touches nothing.
    instances_.resize(first + blended_.size());
    for (std::uint32_t n = 0; n < first; ++n) {
        const DrawItem& item = items[opaqueOrder_[n]];
        instances_[n] = {item.model, item.material.color};
    }
}

void DrawBatcher::BuildBlended(std::span<const DrawItem> items) {
    std::sort(blended_.begin(), blended_.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });
    auto next = static_cast<std::uint32_t>(instances_.size() - blended_.size());
    for (const SortEntry& entry : blended_) {
        const DrawItem& item = items[entry.item];
        if (batches_.size() == firstBlended_ || !SameBatch(batches_.back(), item))
            batches_.push_back({item.mesh, item.material.texture, item.material.unlit,
                                item.material.vertexLit, true, next, 0});
        ++batches_.back().instanceCount;
        instances_[next++] = {item.model, item.material.color};
    }
}

}  // namespace kolibri::render
