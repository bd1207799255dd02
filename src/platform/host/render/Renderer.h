// The GL renderer: owns meshes, textures and render targets behind typed handles and draws a frame
// of DrawItems with one light, fog, blob shadows and billboards. Needs a current GL 3.3 core (or
// GLES 3.0) context for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string_view>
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
    // With a program cache, programs are linked from the binaries it keeps and kept once compiled.
    explicit Renderer(const RendererSettings& settings = {}, ProgramCache* programs = nullptr);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    MeshHandle CreateMesh(const MeshData& mesh);
    bool DestroyMesh(MeshHandle mesh);
    // The box around a mesh in its own space; none for a stale handle.
    std::optional<MeshBounds> Bounds(MeshHandle mesh) const;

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
    glm::ivec2 DrawableSize() const { return drawableSize_; }
    // The framebuffer that stands in for the window: 0, or an offscreen one a later pass copies to it.
    void SetWindowFramebuffer(GlName framebuffer) { windowFramebuffer_ = framebuffer; }
    // The part of the window framebuffer a Render clears and draws, the rest of it kept as it was (bars
    // included); none draws it all.
    void SetWindowArea(std::optional<Viewport> area) { windowArea_ = area; }

    // Draws into `target`, or the window when it is empty. A stale target draws nothing.
    void Render(const FrameDesc& frame, std::span<const DrawItem> items, RenderTargetHandle target = {});
    const RenderStats& Stats() const { return stats_; }
    const RendererSettings& Settings() const { return settings_; }
    // Programs are compiled when first drawn with; this compiles every one now (throws RenderError), for
    // checks that a context takes them all.
    void CompileAllPrograms();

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

    // The mesh shader variant a batch needs, compiled on its first use, with this frame's uniforms set.
    void MeshProgram(const Batch& batch, bool textured);
    void SetMeshUniforms(const GlProgram& program, const FrameDesc& frame) const;
    const GlProgram& Program(std::optional<GlProgram>& program, std::string_view vertex,
                             std::string_view fragment);

    bool BeginTarget(RenderTargetHandle target);
    void SetFrameState();
    void DrawBatches(std::span<const Batch> batches, bool blended);
    void DrawShadows(const FrameDesc& frame);
    void DrawBillboards(const FrameDesc& frame);
    void AllocateTargetStorage(RenderTargetEntry& entry, glm::ivec2 size);

    RendererSettings settings_;
    ProgramCache* programs_;
    int batchesPerFlush_ = 0;  // 0: the driver is handed the frame's batches when it ends
    SlotMap<GlMesh, MeshHandle> meshes_;
    SlotMap<TextureEntry, TextureHandle> textures_;
    SlotMap<RenderTargetEntry, RenderTargetHandle> targets_;
    TextureHandle whiteTexture_;

    // Textured or not, times lit per pixel, unlit or lit per vertex; each compiled when first drawn with, so
    // start-up compiles none and a scene compiles only what it shows.
    static constexpr std::size_t MESH_VARIANTS = 6;
    std::array<std::optional<GlProgram>, MESH_VARIANTS> meshPrograms_;
    std::array<std::uint64_t, MESH_VARIANTS> meshUniformsAt_{};  // the Render whose uniforms each holds
    std::optional<GlProgram> shadowProgram_;
    std::optional<GlProgram> billboardProgram_;
    const FrameDesc* frame_ = nullptr;  // during Render
    std::uint64_t renderSerial_ = 0;
    GlStreamBuffer instanceBuffer_;
    GlStreamBuffer shadowBuffer_;
    GlStreamBuffer billboardBuffer_;
    GlBuffer quadCorners_;
    GlVertexArray shadowVertexArray_;
    GlVertexArray billboardVertexArray_;

    DrawBatcher batcher_;
    std::vector<ShadowInstance> shadowInstances_;
    glm::ivec2 drawableSize_{0};
    Viewport viewport_{};
    GlName windowFramebuffer_ = 0;
    std::optional<Viewport> windowArea_;
    RenderStats stats_{};
};

}  // namespace kolibri::render
