#include "platform/host/render/AntiAliasPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "platform/host/render/GlDriver.h"
#include "platform/render/RenderError.h"

namespace kolibri::render {
namespace {

// One triangle that covers the screen, its texture coordinates 0..1 across the visible part.
constexpr std::string_view VERTEX_SHADER = R"(#version 330 core
precision highp float;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One source in three variants. COPY copies the frame texel for texel (a frame multisampling smoothed).
// MARK_EDGES copies it too and marks the pixels on an edge nearer in depth than the rest. The filter itself,
// where the local contrast of luma is high, blends along the edge's direction, estimated from the four
// diagonal neighbours, and keeps the wider blend only while it stays within the neighbourhood's luma range.
// Marking first pays because a CPU rasteriser runs both sides of a branch for every pixel: its depth test
// is what skips the blocks without edges.
constexpr std::string_view FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
precision highp int;
uniform sampler2D uFrame;
uniform vec2 uTexel;
uniform ivec2 uLast;  // the frame's last texel
in vec2 vUv;
out vec4 fragColor;
const float EDGE_MIN = 1.0 / 32.0;     // luma steps below this are no edge
const float EDGE_RELATIVE = 1.0 / 8.0; // nor those below this share of the brightest neighbour
const float REDUCE_MUL = 1.0 / 8.0;
const float REDUCE_MIN = 1.0 / 128.0;
const float SPAN_MAX = 8.0;            // pixels the blend reaches along an edge
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(ivec2 at) { return Luma(texelFetch(uFrame, clamp(at, ivec2(0), uLast), 0).rgb); }
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(uFrame, at, 0).rgb;
#ifdef COPY
    fragColor = vec4(centre, 1.0);
#else
    float lNw = LumaAt(at + ivec2(-1, -1));
    float lNe = LumaAt(at + ivec2(1, -1));
    float lSw = LumaAt(at + ivec2(-1, 1));
    float lSe = LumaAt(at + ivec2(1, 1));
    float lM = Luma(centre);
    float lMin = min(lM, min(min(lNw, lNe), min(lSw, lSe)));
    float lMax = max(lM, max(max(lNw, lNe), max(lSw, lSe)));
    bool plain = lMax - lMin < max(EDGE_MIN, lMax * EDGE_RELATIVE);
#ifdef MARK_EDGES
    fragColor = vec4(centre, 1.0);
    gl_FragDepth = plain ? 1.0 : 0.0;
#else
    if (plain) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNw + lNe) - (lSw + lSe)), (lNw + lSw) - (lNe + lSe));
    float reduce = max((lNw + lNe + lSw + lSe) * 0.25 * REDUCE_MUL, REDUCE_MIN);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-SPAN_MAX), vec2(SPAN_MAX)) * uTexel;
    vec3 near = 0.5 * (texture(uFrame, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uFrame, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb + texture(uFrame, vUv + dir * 0.5).rgb);
    float lWide = Luma(wide);
    fragColor = vec4((lWide < lMin || lWide > lMax) ? near : wide, 1.0);
#endif
#endif
}
)";

// Bits of depth of the framebuffer bound now. The window's buffers and a framebuffer object's attachments
// go by different names; either answers GL_NONE for its type when it has no depth buffer, and refuses the
// other questions then.
int BoundDepthBits(bool window) {
    const GLenum attachment = window ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    if (type == GL_NONE) return 0;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &bits);
    return bits;
}

constexpr std::string_view COPY = "#define COPY\n";
constexpr std::string_view MARK_EDGES = "#define MARK_EDGES\n";

}  // namespace

AntiAliasPass::AntiAliasPass(int samples, ProgramCache* programs)
    : samples_(std::min(samples, MaxSamples()) >= 2 ? std::min(samples, MaxSamples()) : 0),
      programs_(programs),
      emptyVertexArray_(GlVertexArray::Generate()),
      framebuffer_(GlFramebuffer::Generate()),
      color_(GlTexture::Generate()),
      depth_(GlRenderbuffer::Generate()) {
    if (samples_ > 0) {
        multisampled_ = GlFramebuffer::Generate();
        multisampledColor_ = GlRenderbuffer::Generate();
        multisampledDepth_ = GlRenderbuffer::Generate();
    }
}

int AntiAliasPass::SamplesWorthIt(int wanted) {
    return RasterisesOnTheCpu() ? 0 : wanted;
}

int AntiAliasPass::MaxSamples() {
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

void AntiAliasPass::Allocate(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) throw RenderError("anti-aliasing buffer size must be positive");
    // Linear: the filter samples between pixels.
    AllocateFrameTexture(color_.Id(), size.x, size.y, TexelFilter::Linear);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw RenderError("anti-aliasing framebuffer is incomplete");
    size_ = size;
    // A driver that lists samples it cannot give a buffer of this size gets the filter instead.
    if (samples_ > 0 && !AllocateMultisampled(size)) samples_ = 0;
}

bool AntiAliasPass::AllocateMultisampled(glm::ivec2 size) {
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColor_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampledDepth_.Id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

GlName AntiAliasPass::Target(glm::ivec2 drawableSize) {
    if (drawableSize != size_) Allocate(drawableSize);
    return samples_ > 0 ? multisampled_.Id() : framebuffer_.Id();
}

const GlProgram& AntiAliasPass::Program(std::optional<GlProgram>& program, std::string_view defines) {
    if (!program) program.emplace(VERTEX_SHADER, FRAGMENT_SHADER, defines, programs_);
    return *program;
}

void AntiAliasPass::BeginCopy() const {
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.Id());
    glBindVertexArray(emptyVertexArray_.Id());
}

void AntiAliasPass::Draw(const GlProgram& program) const {
    program.Use();
    glUniform1i(program.Uniform("uFrame"), 0);
    glUniform2i(program.Uniform("uLast"), size_.x - 1, size_.y - 1);
    glUniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(size_.x),
                1.0f / static_cast<float>(size_.y));
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void AntiAliasPass::Resolve(GlName into) {
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.Id());
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    // The window's answer holds for its life; a framebuffer object's is asked each time.
    if (into == 0 && !windowDepthBits_) windowDepthBits_ = BoundDepthBits(true);
    const int depthBits = into == 0 ? *windowDepthBits_ : BoundDepthBits(false);
    glDisable(GL_SCISSOR_TEST);
    BeginCopy();
    if (samples_ > 0) {
        glDisable(GL_DEPTH_TEST);
        Draw(Program(copy_, COPY));
    } else if (depthBits > 0) {
        // Every pixel copied and its depth set by whether it is on an edge; then the filter only where it is
        // (the triangle lies at half depth).
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_ALWAYS);
        Draw(Program(markEdges_, MARK_EDGES));
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        Draw(Program(filter_, {}));
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDisable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
        Draw(Program(filter_, {}));
    }
    glBindVertexArray(0);
}

void AntiAliasPass::Keep(const Viewport& area) {
    const int reach = samples_ > 0 ? 0 : FILTER_REACH;
    const glm::ivec2 from = glm::max(glm::ivec2(area.x, area.y) - reach, glm::ivec2(0));
    const glm::ivec2 to = glm::min(glm::ivec2(area.x + area.width, area.y + area.height) + reach, size_);
    if (from.x >= to.x || from.y >= to.y) return;
    if (samples_ > 0) {
        // The single-sampled frame is the kept one.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.Id());
        glBlitFramebuffer(from.x, from.y, to.x, to.y, from.x, from.y, to.x, to.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (keptSize_ != size_) {
        if (keptFramebuffer_.Id() == 0) {
            keptFramebuffer_ = GlFramebuffer::Generate();
            keptColor_ = GlTexture::Generate();
        }
        AllocateFrameTexture(keptColor_.Id(), size_.x, size_.y, TexelFilter::Nearest);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_.Id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptColor_.Id(), 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) throw RenderError("kept frame's framebuffer is incomplete");
        keptSize_ = size_;
    }
    // Resolve's filter, into the kept picture and inside the scissor only.
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_.Id());
    glEnable(GL_SCISSOR_TEST);
    glScissor(from.x, from.y, to.x - from.x, to.y - from.y);
    glDisable(GL_DEPTH_TEST);
    BeginCopy();
    Draw(Program(filter_, {}));
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void AntiAliasPass::ShowKept() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 0 ? framebuffer_.Id() : keptFramebuffer_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace kolibri::render
