// Frame order: clear, opaque batches, blob shadows, blended batches from far to near, billboards. Shader
// programs are compiled on first use, not at start-up.
// Every GL state the passes rely on is set here each frame, so UI drawing in between is harmless.
#include "platform/host/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/host/render/GlDriver.h"
#include "platform/host/render/Screenshot.h"
#include "platform/host/render/ShaderSources.h"
#include "platform/render/RenderError.h"

namespace kolibri::render {
namespace {

// Two triangles as a strip, corners in -1..1.
constexpr float QUAD_CORNERS[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::uint8_t WHITE_PIXEL[] = {255, 255, 255, 255};

// Four floats from position, four of colour and one of rotation make nine, with no padding.
// DrawBillboards copies the frame's array as it is, so a new field needs a change here and in the
// attributes.
static_assert(sizeof(Billboard) == 9 * sizeof(float), "billboards upload as they are laid out");

// Records into the bound vertex array. The divisor stays 0, so the corners advance per vertex
// while the instance attributes advance per quad.
void BindQuadCorners(GLuint corners) {
    glBindBuffer(GL_ARRAY_BUFFER, corners);
    glEnableVertexAttribArray(attrib::QUAD_CORNER);
    glVertexAttribPointer(attrib::QUAD_CORNER, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}

// Needs the vertex array bound and the instance buffer bound to GL_ARRAY_BUFFER, since the pointer
// captures both.
void InstanceAttribute(GLuint location, GLint components, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, GlOffset(offset));
    glVertexAttribDivisor(location, 1);
}

// glUniform calls write to the program in use, so the caller must have called Use on this same
// program first.
void SetFogUniforms(const GlProgram& program, const FrameDesc& frame) {
    glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(frame.cameraPos));
    glUniform4fv(program.Uniform("uFogColor"), 1, glm::value_ptr(frame.fogColor));
    glUniform2f(program.Uniform("uFogRange"), frame.fogStart, frame.fogEnd);
}

}  // namespace

Renderer::Renderer(const RendererSettings& settings, ProgramCache* programs)
    : settings_(settings),
      programs_(programs),
      quadCorners_(GlBuffer::Generate()),
      shadowVertexArray_(GlVertexArray::Generate()),
      billboardVertexArray_(GlVertexArray::Generate()) {
    // A result of 0 turns off the periodic flush in DrawBatches. That is the case for drivers that
    // do not rasterise on the CPU and for zero or negative settings.
    batchesPerFlush_ = RasterisesOnTheCpu() ? std::max(settings_.cpuBatchesPerFlush, 0) : 0;
    whiteTexture_ = CreateTexture({1, 1, WHITE_PIXEL, true, false});

    glBindBuffer(GL_ARRAY_BUFFER, quadCorners_.Id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(QUAD_CORNERS), QUAD_CORNERS, GL_STATIC_DRAW);

    // Shadow and billboard instance buffers keep their names for life, so their layout is fixed here.
    glBindVertexArray(shadowVertexArray_.Id());
    BindQuadCorners(quadCorners_.Id());
    // Uploading nothing still binds the buffer to GL_ARRAY_BUFFER, which the two attributes below
    // need. Later uploads give the same name new storage, so the recorded pointers stay valid. The
    // billboard buffer below relies on the same.
    shadowBuffer_.Upload(nullptr, 0);
    InstanceAttribute(attrib::SHADOW_CENTRE_RADIUS, 4, sizeof(ShadowInstance),
                      offsetof(ShadowInstance, centreRadius));
    InstanceAttribute(attrib::SHADOW_STRENGTH, 1, sizeof(ShadowInstance), offsetof(ShadowInstance, strength));

    glBindVertexArray(billboardVertexArray_.Id());
    BindQuadCorners(quadCorners_.Id());
    billboardBuffer_.Upload(nullptr, 0);
    InstanceAttribute(attrib::BILLBOARD_CENTRE_SIZE, 4, sizeof(Billboard), offsetof(Billboard, position));
    InstanceAttribute(attrib::BILLBOARD_COLOR, 4, sizeof(Billboard), offsetof(Billboard, color));
    InstanceAttribute(attrib::BILLBOARD_ROTATION, 1, sizeof(Billboard), offsetof(Billboard, rotation));
    glBindVertexArray(0);
}

// UploadMesh throws on bad data before anything is inserted, so a failed call leaves the existing
// meshes as they were.
MeshHandle Renderer::CreateMesh(const MeshData& mesh) {
    return meshes_.Insert(UploadMesh(mesh));
}

// Items that still use the removed handle do no harm: DrawBatches finds no mesh, skips them and
// counts them as skipped.
bool Renderer::DestroyMesh(MeshHandle mesh) {
    return meshes_.Remove(mesh);
}

std::optional<MeshBounds> Renderer::Bounds(MeshHandle mesh) const {
    const GlMesh* gl = meshes_.Find(mesh);
    return gl ? std::optional<MeshBounds>(gl->bounds) : std::nullopt;
}

// The pixel array must fit exactly: 3 by 2 texels need 24 bytes. The sizes are widened before
// multiplying so that large ones do not overflow int.
TextureHandle Renderer::CreateTexture(const TextureDesc& desc) {
    if (desc.width <= 0 || desc.height <= 0 ||
        desc.rgba.size() != static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.height) * 4)
        throw std::invalid_argument("texture pixels must be width * height RGBA8 values");
    TextureEntry entry{GlTexture::Generate(), {desc.width, desc.height}, false};
    glBindTexture(GL_TEXTURE_2D, entry.texture.Id());
    // Rows are tightly packed. If other GL code had left an alignment of 8, the 12-byte rows of a
    // 3 texel wide image would be read as 16 bytes each.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 desc.rgba.data());
    const GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The mipmap filter needs every level, so they are generated from the pixels just uploaded.
    // The nearest filter reads level 0 alone and needs none.
    if (desc.smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return textures_.Insert(std::move(entry));
}

// Refuses the renderer's own white texture and the colour texture of a render target. The latter
// must live as long as its target, because AllocateTargetStorage dereferences it without a check;
// DestroyRenderTarget removes it.
bool Renderer::DestroyTexture(TextureHandle texture) {
    const TextureEntry* entry = textures_.Find(texture);
    if (!entry || entry->ownedByTarget || texture == whiteTexture_) return false;
    return textures_.Remove(texture);
}

unsigned Renderer::GlTextureId(TextureHandle texture) const {
    const TextureEntry* entry = textures_.Find(texture);
    return entry ? entry->texture.Id() : 0;
}

RenderTargetHandle Renderer::CreateRenderTarget(glm::ivec2 size) {
    RenderTargetEntry entry{GlFramebuffer::Generate(), GlRenderbuffer::Generate(), {}, {0, 0}};
    // The true flag marks the texture as owned by the target, so DestroyTexture leaves it alone.
    // Its size stays 0 by 0 until the storage is allocated.
    entry.color = textures_.Insert({GlTexture::Generate(), {0, 0}, true});
    AllocateTargetStorage(entry, size);
    return targets_.Insert(std::move(entry));
}

// Serves both creation and resizing. The GL names stay and only their storage is replaced, so the
// texture handle given out for a target remains valid after a resize. Sizes of zero or less throw
// before anything is changed.
void Renderer::AllocateTargetStorage(RenderTargetEntry& entry, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) throw std::invalid_argument("render target size must be positive");
    TextureEntry& color = *textures_.Find(entry.color);
    color.size = size;
    entry.size = size;
    AllocateFrameTexture(color.texture.Id(), size.x, size.y, TexelFilter::Linear);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);

    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.texture.Id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth.Id());
    // The status is read while the framebuffer is bound, and the binding goes back to 0 before the
    // throw, so an error does not leave later drawing pointed at this target.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw RenderError("render target framebuffer is incomplete");
}

// An unchanged size keeps the storage and the picture in it, so this can be called every frame. A
// real change leaves the contents undefined until the next Render.
bool Renderer::ResizeRenderTarget(RenderTargetHandle target, glm::ivec2 size) {
    RenderTargetEntry* entry = targets_.Find(target);
    if (!entry) return false;
    if (entry->size != size) AllocateTargetStorage(*entry, size);
    return true;
}

bool Renderer::DestroyRenderTarget(RenderTargetHandle target) {
    RenderTargetEntry* entry = targets_.Find(target);
    if (!entry) return false;
    // The colour handle is read from the entry, so the texture has to go before the entry does.
    textures_.Remove(entry->color);
    return targets_.Remove(target);
}

TextureHandle Renderer::RenderTargetTexture(RenderTargetHandle target) const {
    const RenderTargetEntry* entry = targets_.Find(target);
    return entry ? entry->color : TextureHandle{};
}

glm::ivec2 Renderer::RenderTargetSize(RenderTargetHandle target) const {
    const RenderTargetEntry* entry = targets_.Find(target);
    return entry ? entry->size : glm::ivec2(0);
}

// Makes no GL call; the values take effect at the next Render to the window.
void Renderer::SetBackbuffer(glm::ivec2 drawableSize, Viewport viewport) {
    drawableSize_ = drawableSize;
    viewport_ = viewport;
}

// Binds the framebuffer and sets the viewport, and for the window possibly a scissor that the
// clear in Render depends on. An invalid handle means the window, while a valid one whose target
// is gone gives false and nothing is drawn.
bool Renderer::BeginTarget(RenderTargetHandle target) {
    if (target.Valid()) {
        const RenderTargetEntry* entry = targets_.Find(target);
        if (!entry) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, entry->framebuffer.Id());
        glViewport(0, 0, entry->size.x, entry->size.y);
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
    // The scissor limits drawing to the area, but the viewport stays that of the whole picture, so
    // what is drawn lines up with the rest. The letterbox bars are not painted in this case.
    if (windowArea_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(windowArea_->x, windowArea_->y, windowArea_->width, windowArea_->height);
        glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        return true;
    }
    // For a 1920 by 1200 window with the viewport at 0, 60 and 1920 by 1080, the whole window is
    // first cleared to the bar colour. The scissor then confines the frame's own clear to the
    // picture, since glClear ignores the viewport.
    const bool letterboxed = viewport_ != Viewport{0, 0, drawableSize_.x, drawableSize_.y};
    if (letterboxed) {
        glViewport(0, 0, drawableSize_.x, drawableSize_.y);
        const glm::vec4& bars = settings_.letterboxColor;
        glClearColor(bars.r, bars.g, bars.b, bars.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    }
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    return true;
}

// Resets the statistics, binds and clears the target, batches and uploads the items, then draws
// the passes. The order matters: opaque batches fill the depth buffer that the later passes test
// against without writing to it.
void Renderer::Render(const FrameDesc& frame, std::span<const DrawItem> items, RenderTargetHandle target) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = RenderStats{};
    stats_.items = items.size();
    if (!BeginTarget(target)) return;

    // glClear leaves depth untouched while depth writes are off, so they are switched on first.
    glDepthMask(GL_TRUE);
    glClearColor(frame.background.r, frame.background.g, frame.background.b, frame.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawing only a part of the window keeps the scissor on it for the whole frame.
    const bool partial = !target.Valid() && windowArea_;
    if (!partial) glDisable(GL_SCISSOR_TEST);

    batcher_.Build(items, frame.cameraPos);
    const std::span<const InstanceData> instances = batcher_.Instances();
    // All instances go up once per frame; each batch then reads its own stretch, starting at its
    // firstInstance.
    instanceBuffer_.Upload(instances.data(), instances.size_bytes());
    // Counts the items that got no instance. DrawBatches adds those whose mesh no longer exists.
    stats_.skippedItems = items.size() - instances.size();

    // Points at the caller's frame for the length of this call, because MeshProgram needs it for
    // the uniforms; it is cleared at the end so that it cannot dangle.
    frame_ = &frame;
    // A new serial makes each mesh program's uniforms out of date, so they are set again at its
    // first use in this frame.
    ++renderSerial_;
    SetFrameState();
    const std::span<const Batch> batches = batcher_.Batches();
    DrawBatches(batches.first(batcher_.FirstBlendedBatch()), false);
    DrawShadows(frame);
    DrawBatches(batches.subspan(batcher_.FirstBlendedBatch()), true);
    DrawBillboards(frame);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frame_ = nullptr;
    // Time spent issuing the calls. GL may still be drawing when this is taken, so it is not the
    // full cost of the frame.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The common starting point of the passes. The blend function is set once here, so passes only
// switch blending on and off, and texture unit 0 is the one uTexture names.
void Renderer::SetFrameState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

// Builds the program the first time it is asked for. If that throws, the optional stays empty and
// the next call tries again.
const GlProgram& Renderer::Program(std::optional<GlProgram>& program, std::string_view vertex,
                                   std::string_view fragment) {
    if (!program) program.emplace(vertex, fragment, std::string_view(), programs_);
    return *program;
}

namespace {
// Indexed by shading (lit per pixel, unlit, lit per vertex) times two, plus one when textured.
constexpr std::array<std::string_view, 6> MESH_DEFINES{"",
                                                       "#define TEXTURED\n",
                                                       "#define UNLIT\n",
                                                       "#define TEXTURED\n#define UNLIT\n",
                                                       "#define VERTEX_LIT\n",
                                                       "#define TEXTURED\n#define VERTEX_LIT\n"};
}  // namespace

// Builds whatever is still missing, through the same optionals and cache as the draw calls, so
// that no later frame has to stop to compile.
void Renderer::CompileAllPrograms() {
    for (std::size_t variant = 0; variant < MESH_VARIANTS; ++variant)
        if (!meshPrograms_[variant])
            meshPrograms_[variant].emplace(MESH_VERTEX_SHADER, MESH_FRAGMENT_SHADER, MESH_DEFINES[variant],
                                           programs_);
    Program(shadowProgram_, SHADOW_VERTEX_SHADER, SHADOW_FRAGMENT_SHADER);
    Program(billboardProgram_, BILLBOARD_VERTEX_SHADER, BILLBOARD_FRAGMENT_SHADER);
}

// Picks the variant by the order of MESH_DEFINES: textured and lit per vertex is 2 * 2 + 1 = 5,
// plain and unlit is 1 * 2 + 0 = 2. Unlit wins when both flags are set. Valid only inside Render,
// while frame_ is set.
void Renderer::MeshProgram(const Batch& batch, bool textured) {
    static_assert(MESH_DEFINES.size() == MESH_VARIANTS);
    const std::size_t shading = batch.unlit ? 1 : batch.vertexLit ? 2 : 0;
    const std::size_t variant = shading * 2 + (textured ? 1 : 0);
    std::optional<GlProgram>& program = meshPrograms_[variant];
    if (!program) program.emplace(MESH_VERTEX_SHADER, MESH_FRAGMENT_SHADER, MESH_DEFINES[variant], programs_);
    program->Use();
    // Uniform values stay with their program when another is used, so once per variant and Render
    // call is enough, however often batches switch between them.
    if (meshUniformsAt_[variant] != renderSerial_) {
        SetMeshUniforms(*program, *frame_);
        meshUniformsAt_[variant] = renderSerial_;
    }
}

// The program must be in use. Settings are sent along with the frame's values, so a program built
// in the middle of a frame gets everything it needs.
void Renderer::SetMeshUniforms(const GlProgram& program, const FrameDesc& frame) const {
    const glm::mat4 viewProj = frame.proj * frame.view;
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(program.Uniform("uLightDir"), 1, glm::value_ptr(frame.lightDir));
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(frame.ambient));
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniform1f(program.Uniform("uWrap"), settings_.lightWrap);
    glUniform1f(program.Uniform("uGroundAmbient"), settings_.groundAmbient);
    glUniform2f(program.Uniform("uRim"), settings_.rimStrength, settings_.rimPower);
    glUniform2f(program.Uniform("uSpecular"), settings_.specularStrength, settings_.specularPower);
    SetFogUniforms(program, frame);
}

void Renderer::DrawBatches(std::span<const Batch> batches, bool blended) {
    if (batches.empty()) return;
    // The depth test stays on, so opaque surfaces still hide blended ones. With writes off,
    // blended surfaces do not hide each other, and the batch order alone decides how they overlap.
    if (blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    }
    for (const Batch& batch : batches) {
        const GlMesh* mesh = meshes_.Find(batch.mesh);
        if (!mesh) {
            stats_.skippedItems += batch.instanceCount;
            continue;
        }
        // A plain colour samples nothing: a missing or stale texture draws as white did.
        const TextureEntry* texture = batch.texture.Valid() ? textures_.Find(batch.texture) : nullptr;
        MeshProgram(batch, texture != nullptr);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture->texture.Id());
        glBindVertexArray(mesh->vertexArray.Id());
        // Must follow the bind above, because it changes the pointers of the bound vertex array.
        // Batches sharing a mesh share that array, so each one sets them anew.
        BindInstanceAttributes(instanceBuffer_.Id(), batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++stats_.drawCalls;
        ++stats_.batches;
        stats_.triangles += static_cast<std::size_t>(mesh->indexCount / 3) * batch.instanceCount;
        // With a setting of 8, GL is flushed after batches 8, 16 and so on, which lets the
        // rasteriser start while later batches are still being issued. The count runs on from the
        // opaque into the blended pass.
        if (batchesPerFlush_ > 0 && stats_.batches % batchesPerFlush_ == 0) glFlush();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawShadows(const FrameDesc& frame) {
    if (frame.shadows.empty()) return;
    // Clearing keeps the capacity, so the list stops allocating once it has held the largest
    // number of shadows.
    shadowInstances_.clear();
    for (const BlobShadow& shadow : frame.shadows)
        shadowInstances_.push_back({glm::vec4(shadow.position, shadow.radius), shadow.strength});
    shadowBuffer_.Upload(shadowInstances_.data(), shadowInstances_.size() * sizeof(ShadowInstance));

    const GlProgram& program = Program(shadowProgram_, SHADOW_VERTEX_SHADER, SHADOW_FRAGMENT_SHADER);
    program.Use();
    const glm::mat4 viewProj = frame.proj * frame.view;
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(program.Uniform("uLift"), settings_.shadowLift);
    glUniform3fv(program.Uniform("uShadowColor"), 1, glm::value_ptr(settings_.shadowColor));
    glUniform1f(program.Uniform("uSoftness"), settings_.shadowSoftness);
    SetFogUniforms(program, frame);

    // The quads are drawn whichever way they face. They are hidden by nearer opaque surfaces but
    // write no depth, so overlapping shadows blend and later passes are not blocked. The state is
    // put back below for the passes that follow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(shadowVertexArray_.Id());
    // Four corners make a strip of two triangles, repeated per shadow, hence the 2 in the triangle
    // count.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowInstances_.size()));
    ++stats_.drawCalls;
    stats_.triangles += 2 * shadowInstances_.size();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Uploads the frame's array unchanged and draws it in the order given; nothing is sorted here, so
// overlapping billboards blend in the caller's order.
void Renderer::DrawBillboards(const FrameDesc& frame) {
    if (frame.billboards.empty()) return;
    billboardBuffer_.Upload(frame.billboards.data(), frame.billboards.size_bytes());

    const GlProgram& program = Program(billboardProgram_, BILLBOARD_VERTEX_SHADER, BILLBOARD_FRAGMENT_SHADER);
    program.Use();
    const glm::mat4 viewProj = frame.proj * frame.view;
    glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(frame.view));
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    SetFogUniforms(program, frame);

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(billboardVertexArray_.Id());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.billboards.size()));
    ++stats_.drawCalls;
    stats_.triangles += 2 * frame.billboards.size();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// An invalid handle reads the window at the size last given to SetBackbuffer. A valid one whose
// target is gone gives an empty vector, so callers should check for that before using the pixels.
std::vector<std::uint8_t> Renderer::ReadPixels(RenderTargetHandle target) const {
    if (!target.Valid()) return ReadFramebufferPixels(0, drawableSize_);
    const RenderTargetEntry* entry = targets_.Find(target);
    return entry ? ReadFramebufferPixels(entry->framebuffer.Id(), entry->size) : std::vector<std::uint8_t>{};
}

}  // namespace kolibri::render
