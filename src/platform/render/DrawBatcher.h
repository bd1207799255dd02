// Orders a frame's draw items into instanced batches: opaque items grouped by lighting, texture and
// mesh (one draw call per group) and drawn near to far, so that depth testing spares the rasteriser the
// shading of what is hidden; then blended items from far to near.
// Its buffers are kept between frames, so a steady scene groups without allocating.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/render/DrawItem.h"

namespace kolibri::render {

// Per-instance vertex data, laid out as the mesh shader reads it.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
};

struct Batch {
    MeshHandle mesh;
    TextureHandle texture;
    bool unlit = false;
    bool vertexLit = false;
    bool blended = false;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

class DrawBatcher {
  public:
    void Build(std::span<const DrawItem> items, glm::vec3 cameraPos);

    std::span<const Batch> Batches() const { return batches_; }
    std::span<const InstanceData> Instances() const { return instances_; }
    // Batches before this index are opaque, the rest blended.
    std::size_t FirstBlendedBatch() const { return firstBlended_; }

  private:
    // Opaque items of one mesh, texture, lighting and size class: a frame holds a few dozen of these for
    // thousands of items, so items are counted into groups and only sorted within them.
    struct Group {
        std::uint64_t key;
        MeshHandle mesh;
        TextureHandle texture;
        bool unlit;
        bool vertexLit;
        bool large;
        float nearest;  // the least depth of its items
        std::uint32_t count;
        std::uint32_t cursor;
    };
    struct SortEntry {
        std::uint64_t key;
        std::uint32_t item;
    };
    static constexpr std::uint32_t NOT_OPAQUE = ~0u;

    std::uint32_t GroupOf(const DrawItem& item, bool large);
    void BuildOpaque(std::span<const DrawItem> items);
    void BuildBlended(std::span<const DrawItem> items);

    std::vector<Group> groups_;
    std::uint32_t lastGroup_ = 0;
    std::vector<std::uint32_t> groupOrder_;
    std::vector<std::uint32_t> itemGroup_;    // per item: its group, or NOT_OPAQUE
    std::vector<float> itemDepth_;            // per opaque item: how far its far side is from the camera
    std::vector<std::uint32_t> opaqueOrder_;  // opaque items, group after group, near to far in each
    std::vector<SortEntry> blended_;
    std::vector<Batch> batches_;
    std::vector<InstanceData> instances_;
    std::size_t firstBlended_ = 0;
};

}  // namespace kolibri::render
