// The GL renderer: owns meshes, textures and render targets behind typed handles and draws a frame
// of DrawItems with one light, fog, blob shadows and billboards. Needs a current GL 3.3 core (or
// GLES 3.0) context for its whole life.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "platform/core/SlotMap.h"
#include "platform/host/render/GlMesh.h"
#include "platform/host/render/GlProgram.h"
#include "platform/host/render/GlStreamBuffer.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/DrawItem.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/Handle.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RendererSettings.h"
#include "platform/render/Viewport.h"

namespace kolibri::render {

struct TextureDesc {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    bool repeat = true;
    bool smooth = true;
};

class Renderer {
  public:
    explicit Renderer(const RendererSettings& settings = {});
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    MeshHandle CreateMesh(const MeshData& mesh);
    bool DestroyMesh(MeshHandle mesh);

    // Throws std::invalid_argument when the pixel data does not match the size.
    TextureHandle CreateTexture(const TextureDesc& desc);
    bool DestroyTexture(TextureHandle texture);  // refuses a render target's own texture
    // The GL name, for UI code that draws the texture itself (ImGui image); 0 for a stale handle.
    unsigned GlTextureId(TextureHandle texture) const;

    RenderTargetHandle CreateRenderTarget(glm::ivec2 size);
    bool ResizeRenderTarget(RenderTargetHandle target, glm::ivec2 size);
    bool DestroyRenderTarget(RenderTargetHandle target);
    TextureHandle RenderTargetTexture(RenderTargetHandle target) const;
    glm::ivec2 RenderTargetSize(RenderTargetHandle target) const;

    // The window's drawable size and the part of it the game draws in (see FitAspect).
    void SetBackbuffer(glm::ivec2 drawableSize, Viewport viewport);
    void SetBackbuffer(glm::ivec2 drawableSize) {
        SetBackbuffer(drawableSize, {0, 0, drawableSize.x, drawableSize.y});
    }
    Viewport BackbufferViewport() const { return viewport_; }

    // Draws into `target`, or the window when it is empty. A stale target draws nothing.
    void Render(const FrameDesc& frame, std::span<const DrawItem> items, RenderTargetHandle target = {});
    // How frames for the window get smooth edges: drawn into a multisampled framebuffer of this many
    // samples (0: none), or else passed through the edge filter on their way to the window.
    int Multisamples() const { return multisamples_; }
    bool FiltersEdges() const { return !multisamples_ && edgeFilter_; }
    const RenderStats& Stats() const { return stats_; }

    // RGBA8, top row first: the whole window drawable, or a render target's colour.
    std::vector<std::uint8_t> ReadPixels(RenderTargetHandle target = {}) const;

  private:
    struct TextureEntry {
        GlTexture texture;
        glm::ivec2 size{0};
        bool ownedByTarget = false;
    };
    struct RenderTargetEntry {
        GlFramebuffer framebuffer;
        GlRenderbuffer depth;
        TextureHandle color;
        glm::ivec2 size{0};
    };
    struct ShadowInstance {
        glm::vec4 centreRadius;
        float strength;
    };

    bool BeginTarget(RenderTargetHandle target);
    // `instead`: draws into this framebuffer, of the target's size, rather than the target's own.
    void DrawFrame(const FrameDesc& frame, std::span<const DrawItem> items, RenderTargetHandle target,
                   GlName instead = 0);
    bool PrepareMultisampled(glm::ivec2 size);
    // Draws the window's frame from its texture into the game's part of the window.
    void PresentWindowFrame(bool filterEdges);
    void SetFrameState(const FrameDesc& frame);
    void DrawBatches(std::span<const Batch> batches, bool blended);
    void DrawShadows(const FrameDesc& frame);
    void DrawBillboards(const FrameDesc& frame);
    void AllocateTargetStorage(RenderTargetEntry& entry, glm::ivec2 size);

    RendererSettings settings_;
    SlotMap<GlMesh, MeshHandle> meshes_;
    SlotMap<TextureEntry, TextureHandle> textures_;
    SlotMap<RenderTargetEntry, RenderTargetHandle> targets_;
    TextureHandle whiteTexture_;

    GlProgram meshProgram_;
    GlProgram shadowProgram_;
    GlProgram billboardProgram_;
    GlProgram edgeFilterProgram_;
    GlStreamBuffer instanceBuffer_;
    GlStreamBuffer shadowBuffer_;
    GlStreamBuffer billboardBuffer_;
    GlBuffer quadCorners_;
    GlVertexArray shadowVertexArray_;
    GlVertexArray billboardVertexArray_;
    GlVertexArray emptyVertexArray_;  // core profiles draw only with a vertex array bound
    RenderTargetHandle windowFrame_;  // the window's frame, resolved, before it reaches the window
    struct Multisampled {
        GlFramebuffer framebuffer;
        GlRenderbuffer color;
        GlRenderbuffer depth;
        glm::ivec2 size{0};
    } multisampled_;
    int multisamples_ = 0;
    bool edgeFilter_ = false;

    DrawBatcher batcher_;
    std::vector<ShadowInstance> shadowInstances_;
    glm::ivec2 drawableSize_{0};
    Viewport viewport_{};
    RenderStats stats_{};
};

}  // namespace kolibri::render
