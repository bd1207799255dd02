// Typed resource handles: an index into the renderer's table plus a generation, so a handle to a
// destroyed resource is recognised instead of silently naming whatever reused the slot.
#pragma once

#include <cstdint>

namespace kolibri::render {

template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live resource

    bool Valid() const { return generation != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;
using RenderTargetHandle = Handle<struct RenderTargetTag>;

}  // namespace kolibri::render
