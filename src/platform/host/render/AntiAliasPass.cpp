#include "platform/host/render/AntiAliasPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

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

// Where the local contrast of luma is high, blend along the edge's direction, estimated from the four
// diagonal neighbours; keep the wider blend only while it stays within the neighbourhood's luma range.
constexpr std::string_view FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
uniform sampler2D uFrame;
uniform vec2 uTexel;
uniform bool uFilter;  // false: a plain copy of a frame that multisampling smoothed
in vec2 vUv;
out vec4 fragColor;
const float EDGE_MIN = 1.0 / 32.0;     // luma steps below this are no edge
const float EDGE_RELATIVE = 1.0 / 8.0; // nor those below this share of the brightest neighbour
const float REDUCE_MUL = 1.0 / 8.0;
const float REDUCE_MIN = 1.0 / 128.0;
const float SPAN_MAX = 8.0;            // pixels the blend reaches along an edge
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec4 centre = texture(uFrame, vUv);
    float lNw = Luma(texture(uFrame, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNe = Luma(texture(uFrame, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lSw = Luma(texture(uFrame, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSe = Luma(texture(uFrame, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float lM = Luma(centre.rgb);
    float lMin = min(lM, min(min(lNw, lNe), min(lSw, lSe)));
    float lMax = max(lM, max(max(lNw, lNe), max(lSw, lSe)));
    if (!uFilter || lMax - lMin < max(EDGE_MIN, lMax * EDGE_RELATIVE)) {
        fragColor = vec4(centre.rgb, 1.0);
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
}
)";

// Renderer names of Mesa's and others' CPU rasterisers.
constexpr std::string_view SOFTWARE_RASTERISERS[] = {"llvmpipe", "softpipe", "SwiftShader", "Software"};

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
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    for (const std::string_view cpu : SOFTWARE_RASTERISERS)
        if (renderer.find(cpu) != std::string_view::npos) return 0;
    return wanted;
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
    if (!program_) program_.emplace(VERTEX_SHADER, FRAGMENT_SHADER, std::string_view(), programs_);
    if (drawableSize != size_) Allocate(drawableSize);
    return samples_ > 0 ? multisampled_.Id() : framebuffer_.Id();
}

void AntiAliasPass::Resolve() const {
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.Id());
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.Id());
    glUniform1i(program_->Uniform("uFrame"), 0);
    glUniform1i(program_->Uniform("uFilter"), samples_ > 0 ? 0 : 1);
    glUniform2f(program_->Uniform("uTexel"), 1.0f / static_cast<float>(size_.x),
                1.0f / static_cast<float>(size_.y));
    glBindVertexArray(emptyVertexArray_.Id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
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
    glViewport(0, 0, size_.x, size_.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(from.x, from.y, to.x - from.x, to.y - from.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!program_) program_.emplace(VERTEX_SHADER, FRAGMENT_SHADER, std::string_view(), programs_);
    program_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.Id());
    glUniform1i(program_->Uniform("uFrame"), 0);
    glUniform1i(program_->Uniform("uFilter"), 1);
    glUniform2f(program_->Uniform("uTexel"), 1.0f / static_cast<float>(size_.x),
                1.0f / static_cast<float>(size_.y));
    glBindVertexArray(emptyVertexArray_.Id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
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
