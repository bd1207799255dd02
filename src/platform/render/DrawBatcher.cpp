// Sort keys: the top bit separates blended from opaque. Opaque keys then hold the unlit flag, the
// texture slot and the mesh slot; blended keys hold the inverted distance so far items come first.
// Ties fall back to submission order, which keeps the result deterministic.
#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <bit>
#include <glm/geometric.hpp>

namespace kolibri::render {
namespace {

constexpr std::uint64_t BLENDED_BIT = 1ull << 63;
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
    return BLENDED_BIT | static_cast<std::uint64_t>(~distanceBits);
}

bool SameBatch(const Batch& batch, const DrawItem& item) {
    return batch.mesh == item.mesh && batch.texture == item.material.texture &&
           batch.unlit == item.material.unlit && batch.blended == item.material.Blended();
}

}  // namespace

void DrawBatcher::Build(std::span<const DrawItem> items, glm::vec3 cameraPos) {
    entries_.clear();
    batches_.clear();
    instances_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh.Valid()) continue;
        const std::uint64_t key = item.material.Blended() ? BlendedKey(item, cameraPos) : OpaqueKey(item);
        entries_.push_back({key, static_cast<std::uint32_t>(i)});
    }
    std::sort(entries_.begin(), entries_.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });

    firstBlended_ = 0;
    for (const SortEntry& entry : entries_) {
        const DrawItem& item = items[entry.item];
        if (batches_.empty() || !SameBatch(batches_.back(), item)) {
            batches_.push_back({item.mesh, item.material.texture, item.material.unlit,
                                item.material.Blended(), static_cast<std::uint32_t>(instances_.size()), 0});
            if (!item.material.Blended()) firstBlended_ = batches_.size();
        }
        ++batches_.back().instanceCount;
        instances_.push_back({item.model, item.material.color});
    }
}

}  // namespace kolibri::render
