// Opaque items are grouped by a key holding the unlit flag, the texture slot and the mesh slot; groups are
// laid out in key order and their items keep submission order, so the result is deterministic and the
// same as a stable sort by key, at linear cost. Blended keys hold the inverted distance so far items come
// first; they are few and sorted.
#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <bit>
#include <glm/geometric.hpp>

namespace kolibri::render {
namespace {

constexpr std::uint64_t UNLIT_BIT = 1ull << 62;
constexpr int TEXTURE_SHIFT = 32;
constexpr std::uint64_t TEXTURE_MASK = (1ull << 30) - 1;

std::uint64_t OpaqueKey(const DrawItem& item) {
    const std::uint64_t unlit = item.material.unlit ? UNLIT_BIT : 0;
    const std::uint64_t texture = (item.material.texture.index & TEXTURE_MASK) << TEXTURE_SHIFT;
    return unlit | texture | item.mesh.index;
}

std::uint64_t BlendedKey(const DrawItem& item, glm::vec3 cameraPos) {
    const glm::vec3 offset = glm::vec3(item.model[3]) - cameraPos;
    // Non-negative floats order like their bit patterns; inverting puts the farthest first.
    const auto distanceBits = std::bit_cast<std::uint32_t>(glm::dot(offset, offset));
    return static_cast<std::uint64_t>(~distanceBits);
}

bool SameBatch(const Batch& batch, const DrawItem& item) {
    return batch.mesh == item.mesh && batch.texture == item.material.texture &&
           batch.unlit == item.material.unlit && batch.blended == item.material.Blended();
}

}  // namespace

std::uint32_t DrawBatcher::GroupOf(const DrawItem& item) {
    const auto matches = [&](const Group& g) {
        return g.mesh == item.mesh && g.texture == item.material.texture && g.unlit == item.material.unlit;
    };
    // A figure's pieces come in the same order for every figure, so the group after the last one found is
    // nearly always the next item's.
    if (lastGroup_ + 1 < groups_.size() && matches(groups_[lastGroup_ + 1])) return ++lastGroup_;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (matches(groups_[i])) return lastGroup_ = static_cast<std::uint32_t>(i);
    groups_.push_back({OpaqueKey(item), item.mesh, item.material.texture, item.material.unlit, 0, 0});
    return lastGroup_ = static_cast<std::uint32_t>(groups_.size() - 1);
}

void DrawBatcher::Build(std::span<const DrawItem> items, glm::vec3 cameraPos) {
    groups_.clear();
    lastGroup_ = 0;
    blended_.clear();
    batches_.clear();
    // Headroom, so that a draw list that wobbles by a few items (figures at the edge of the view) does
    // not reallocate on every new largest frame.
    if (itemGroup_.capacity() < items.size())
        itemGroup_.reserve(items.size() + items.size() / HEADROOM_SHARE);
    itemGroup_.assign(items.size(), NOT_OPAQUE);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh.Valid()) continue;
        if (item.material.Blended()) {
            blended_.push_back({BlendedKey(item, cameraPos), static_cast<std::uint32_t>(i)});
            continue;
        }
        const std::uint32_t g = GroupOf(item);
        itemGroup_[i] = g;
        ++groups_[g].count;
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
        return groups_[a].key != groups_[b].key ? groups_[a].key < groups_[b].key : a < b;
    });
    std::uint32_t first = 0;
    for (const std::uint32_t g : groupOrder_) {
        Group& group = groups_[g];
        group.cursor = first;
        batches_.push_back({group.mesh, group.texture, group.unlit, false, first, group.count});
        first += group.count;
    }
    firstBlended_ = batches_.size();
    // Every instance is written below; a resize to the same size as last frame touches nothing.
    instances_.resize(first + blended_.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (itemGroup_[i] == NOT_OPAQUE) continue;
        InstanceData& out = instances_[groups_[itemGroup_[i]].cursor++];
        out.model = items[i].model;
        out.color = items[i].material.color;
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
            batches_.push_back({item.mesh, item.material.texture, item.material.unlit, true, next, 0});
        ++batches_.back().instanceCount;
        instances_[next++] = {item.model, item.material.color};
    }
}

}  // namespace kolibri::render
