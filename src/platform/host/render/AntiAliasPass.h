// Smooth 3D edges wherever the game runs. The frame is drawn offscreen and then copied to the window:
// through a multisampled buffer that is resolved on the way, where the context grants multisampling, and
// otherwise through a cheap luma-based edge filter (FXAA-like) on the copy. The window's own multisampling
// is not relied on: some drivers report samples they never resolve. Needs a current GL 3.3 core or GLES 3.0
// context for its whole life.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "platform/host/render/GlObject.h"
#include "platform/host/render/GlProgram.h"
#include "platform/render/Viewport.h"

namespace kolibri::render {

class AntiAliasPass {
  public:
    // Multisampling with `samples` (clamped to what the context allows) when that is 2 or more, else the
    // edge filter.
    explicit AntiAliasPass(int samples, ProgramCache* programs = nullptr);
    AntiAliasPass(const AntiAliasPass&) = delete;
    AntiAliasPass& operator=(const AntiAliasPass&) = delete;

    // The most samples a framebuffer of this context may have.
    static int MaxSamples();
    // The samples worth asking for: none on a rasteriser that runs on the CPU, where four samples cost
    // nearly four times the shading and the edge filter smooths for a fraction of it.
    static int SamplesWorthIt(int wanted);
    // Samples per pixel of the offscreen frame; 0 when the edge filter smooths it instead.
    int Samples() const { return samples_; }

    // A frame kept from one window frame to the next, for a view drawn again only where it changed:
    // Keep smooths the part `area` (drawable pixels) of the frame just drawn into the kept picture, as far as
    // that part reaches into its neighbourhood; ShowKept copies the kept picture over the whole window
    // framebuffer and leaves that bound.
    void Keep(const Viewport& area);
    void ShowKept() const;
    // How many pixels around a changed one the edge filter's result may change.
    static constexpr int FILTER_REACH = 9;

    // The framebuffer to draw the frame into, sized to the window's drawable.
    GlName Target(glm::ivec2 drawableSize);
    // Copies the smoothed frame over the whole of framebuffer `into` (the window's by default), of the
    // drawable's size, and leaves that bound. The edge filter uses its depth buffer, where it has one, to
    // filter only the pixels on edges; that depth holds no meaning afterwards.
    void Resolve(GlName into = 0);

  private:
    void Allocate(glm::ivec2 size);
    // The program of the copy's variant `defines`, compiled on first use (with the first 3D frame: a screen
    // without 3D needs none).
    const GlProgram& Program(std::optional<GlProgram>& program, std::string_view defines);
    // The state every copy of the frame starts from: the whole frame's viewport, no blending or culling,
    // the frame bound for reading, the empty vertex array.
    void BeginCopy() const;
    // One triangle over the window through `program`, reading the frame.
    void Draw(const GlProgram& program) const;
    bool AllocateMultisampled(glm::ivec2 size);

    int samples_ = 0;
    ProgramCache* programs_;
    std::optional<GlProgram> copy_;
    std::optional<GlProgram> markEdges_;
    std::optional<GlProgram> filter_;
    std::optional<int> windowDepthBits_;  // asked of the window once
    GlVertexArray emptyVertexArray_;      // the copy draws one triangle from gl_VertexID alone
    GlFramebuffer framebuffer_;           // single-sampled: what the copy reads
    GlTexture color_;
    GlRenderbuffer depth_;
    GlFramebuffer multisampled_;  // what the frame is drawn into when multisampling
    GlRenderbuffer multisampledColor_;
    GlRenderbuffer multisampledDepth_;
    glm::ivec2 size_{0};
    GlFramebuffer keptFramebuffer_;  // the edge filter's output, made on the first Keep
    GlTexture keptColor_;
    glm::ivec2 keptSize_{0};
};

}  // namespace kolibri::render
