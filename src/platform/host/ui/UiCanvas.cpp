/*
 * Paints the changed parts of a draw list into an offscreen texture and lays that texture over the
 * frame. Update sizes the texture, has UiDamage name the rectangles that changed, and clears and
 * redraws those, each under a scissor; Compose then marks the tiles touched by covered rectangles
 * and draws them as textured quads. Both fill the same vertex array, stream buffer and index
 * buffer, so each uploads its data and sets the attribute pointers before it draws. Compose relies
 * on the sizes and coverage left by the last Update, so Update has to run first.
 */
#include "platform/host/ui/UiCanvas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/host/render/GlObject.h"
#include "platform/host/render/GlProgram.h"
#include "platform/host/render/GlStreamBuffer.h"
#include "platform/host/ui/UiText.h"
#include "platform/render/RenderError.h"

namespace kolibri {

namespace {
using render::GlOffset;

// Composing in tiles of this many game pixels leaves out what the canvas does not cover.
constexpr float TILE = 48.0f;

// With a 640 by 480 game area uScale is (2/640, 2/480): x 320 lands on 0, y 0 on +1 (top) and y
// 480 on -1.
constexpr std::string_view UI_VERTEX_SHADER = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // Game pixels, origin top left, to clip space.
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 - aPosition.y * uScale.y, 0.0, 1.0);
}
)";

// Serves both ordinary UI textures in Update and the finished canvas in Compose, where white
// vertices pass the texel through unchanged.
constexpr std::string_view UI_FRAGMENT_SHADER = R"(#version 330 core
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Fill and outline ring from the distance to the glyph's outline, each edge one screen pixel soft
// whatever the text's size.
constexpr std::string_view SDF_FRAGMENT_SHADER = R"(#version 330 core
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uOutlineColor;
uniform float uOutline;
uniform float uSpread;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // Atlas pixels from the outline, positive inside: the atlas stores 128 on it.
    float d = (texture(uTexture, vUv).r * 255.0 - 128.0) / 128.0 * uSpread;
    float soft = max(length(vec2(dFdx(d), dFdy(d))), 0.001);
    float fill = clamp(d / soft + 0.5, 0.0, 1.0) * vColor.a;
    float ring = clamp((d + uOutline) / soft + 0.5, 0.0, 1.0) * uOutlineColor.a;
    float a = fill + ring * (1.0 - fill);
    vec3 rgb = (vColor.rgb * fill + uOutlineColor.rgb * ring * (1.0 - fill)) / max(a, 0.0001);
    fragColor = vec4(rgb, a);
}
)";

// The GL state the canvas changes, put back afterwards: the scene renderer and ImGui's backend expect
// their own.
class SavedState {
  public:
    // Has to be constructed before the first GL change in its scope, because it records whatever
    // is current at that moment.
    SavedState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    }
    ~SavedState() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depth);
        Set(GL_CULL_FACE, cull);
        Set(GL_SCISSOR_TEST, scissor);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                            static_cast<GLenum>(srcAlpha), static_cast<GLenum>(dstAlpha));
        // The vertex array is unbound, not put back, so later code cannot alter the canvas's
        // attribute or index buffer bindings by accident. Code drawing afterwards binds its own.
        glBindVertexArray(0);
    }
    // A copy would restore the state a second time, at whatever moment it was destroyed.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    GLboolean blend = GL_FALSE, depth = GL_FALSE, cull = GL_FALSE, scissor = GL_FALSE;
    GLint srcRgb = GL_ONE, dstRgb = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
};

// Points the three shader inputs at the buffer bound to GL_ARRAY_BUFFER at the time of the call.
// glDrawElements takes no base vertex, so a command's vertex offset goes into the byte offsets
// instead: with ImGui's default 20-byte vertex, firstVertex 1000 makes index 0 read at byte 20000.
void PointAttributes(std::size_t firstVertex) {
    const std::size_t base = firstVertex * sizeof(ImDrawVert);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlOffset(base + offsetof(ImDrawVert, col)));
}

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // GL's, origin bottom left
};

// A rectangle of game pixels as whole pixels of a target `pixels` large, rounded outwards.
PixelRect ToPixels(const UiRect& r, glm::vec2 perGamePixel, glm::ivec2 pixels) {
    // At 1.5 pixels per game pixel and a height of 1080, y from 10 to 20.5 becomes rows 15 to 31
    // from the top, returned as y 1049 and height 16. A rectangle outside the target, or an
    // inverted one, can give a width or height of zero or less, which callers must skip.
    const int x0 = std::clamp(static_cast<int>(std::floor(r.min.x * perGamePixel.x)), 0, pixels.x);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.max.x * perGamePixel.x)), 0, pixels.x);
    const int y0 = std::clamp(static_cast<int>(std::floor(r.min.y * perGamePixel.y)), 0, pixels.y);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.max.y * perGamePixel.y)), 0, pixels.y);
    return {x0, pixels.y - y1, x1 - x0, y1 - y0};
}
}  // namespace

// Members initialise in declaration order, and the uniform locations are looked up from the
// program declared above them, so each program must stay ahead of its locations.
struct UiCanvas::Gl {
    render::GlProgram program;
    int uScale = program.Uniform("uScale");
    int uTexture = program.Uniform("uTexture");
    render::GlProgram sdf;
    int sdfScale = sdf.Uniform("uScale");
    int sdfTexture = sdf.Uniform("uTexture");
    int sdfOutlineColor = sdf.Uniform("uOutlineColor");
    int sdfOutline = sdf.Uniform("uOutline");
    int sdfSpread = sdf.Uniform("uSpread");
    render::GlTexture glyphs;
    render::GlVertexArray vao = render::GlVertexArray::Generate();
    render::GlStreamBuffer vertices;
    render::GlBuffer indices = render::GlBuffer::Generate();
    // Allocated size in bytes of the index buffer, shared by Upload and Compose. It only grows.
    std::size_t indexCapacity = 0;
    render::GlTexture color;
    render::GlFramebuffer framebuffer;
    // Zero differs from any size Update lets through, so the first real Update allocates the
    // texture.
    glm::ivec2 size{0};
    glm::vec2 gameSize{1.0f};
    std::vector<ImDrawVert> tiles;
    std::vector<ImDrawIdx> tileIndices;

    explicit Gl(render::ProgramCache* programs)
        : program(UI_VERTEX_SHADER, UI_FRAGMENT_SHADER, {}, programs),
          sdf(UI_VERTEX_SHADER, SDF_FRAGMENT_SHADER, {}, programs) {
        // The index buffer binding and the enabled attributes are stored in the vertex array, so
        // they are set here once. The attribute pointers change with each command's vertex offset
        // and are set at draw time.
        glBindVertexArray(vao.Id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Id());
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glBindVertexArray(0);
    }

    // Replaces the texture and framebuffer, so nothing of the old picture survives and the caller
    // must invalidate the damage. It leaves the new framebuffer bound, which is why Update saves
    // the GL state first.
    void Resize(glm::ivec2 pixels) {
        size = pixels;
        color = render::GlTexture::Generate();
        // Composed one to one, so the nearest texel is the exact one.
        render::AllocateFrameTexture(color.Id(), size.x, size.y, render::TexelFilter::Nearest);
        framebuffer = render::GlFramebuffer::Generate();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Id(), 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw render::RenderError("the UI canvas cannot be drawn into");
    }

    // The vertex array is bound before the index buffer because GL_ELEMENT_ARRAY_BUFFER belongs to
    // the bound vertex array.
    void Upload(const ImDrawList& list) {
        glBindVertexArray(vao.Id());
        vertices.Upload(list.VtxBuffer.Data,
                        static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        const std::size_t bytes = static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Id());
        // Growth at least doubles, so a slowly growing list does not reallocate at a new size each
        // time: capacity 1000 becomes 2000 for 1200 bytes, but 3000 for 3000 bytes.
        if (bytes > indexCapacity) indexCapacity = std::max(bytes, indexCapacity * 2);
        // Passing null asks for fresh storage even at an unchanged size, so the driver need not
        // wait for draws still reading the old indices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.IdxBuffer.Data);
    }

    void UseProgram() const {
        program.Use();
        glUniform2f(uScale, 2.0f / gameSize.x, 2.0f / gameSize.y);
        glUniform1i(uTexture, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    // Uniforms belong to the program object, so a new look needs another call even while this
    // program is already bound. The outline width and the spread are both in atlas pixels, the
    // unit the shader measures distance in.
    void UseSdf(const SdfLook& look, float spread) const {
        sdf.Use();
        glUniform2f(sdfScale, 2.0f / gameSize.x, 2.0f / gameSize.y);
        glUniform1i(sdfTexture, 0);
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(look.outlineColor);
        glUniform4f(sdfOutlineColor, c.x, c.y, c.z, c.w);
        glUniform1f(sdfOutline, look.outline);
        glUniform1f(sdfSpread, spread);
        glActiveTexture(GL_TEXTURE0);
    }
};

UiCanvas::UiCanvas(render::ProgramCache* programs) : gl(std::make_unique<Gl>(programs)) {}

// Defined here because unique_ptr needs the complete Gl type to delete it, and the header only
// declares it.
UiCanvas::~UiCanvas() = default;

// Keeps the fonts even when they have no atlas; in that case no texture is made or named.
void UiCanvas::UseFonts(UiFonts& uiFonts) {
    fonts = &uiFonts;
    const SdfFont* atlas = uiFonts.Atlas();
    if (!atlas) return;
    gl->glyphs = render::GlTexture::Generate();
    glBindTexture(GL_TEXTURE_2D, gl->glyphs.Id());
    // Atlas rows are packed at one byte per pixel. With the default alignment of 4, a width of 510
    // would be read as rows of 512 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas->pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Linear filtering interpolates the distance between texels, which keeps edges smooth when
    // text is scaled. The default minifying filter expects mipmaps, and none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The GL name travels as an ImTextureID. Update compares each command's texture with it to
    // recognise text drawn by distance, and casts it back to bind it.
    uiFonts.SetTexture(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(gl->glyphs.Id())));
    damage.Invalidate();
}

void UiCanvas::Update(const ImDrawList& list, const std::vector<UiSpan>& spans, glm::vec2 gameSize,
                      glm::ivec2 pixels, std::vector<ImTextureID> stableTextures) {
    // Reset before the early returns, so a call that paints nothing reports zeros.
    stats.repaintedRects = 0;
    stats.repaintedVertices = 0;
    stats.repaintedPixels = 0;
    // A minimised window has no pixels to keep: the canvas waits, and is drawn whole when it has some.
    if (pixels.x <= 0 || pixels.y <= 0) {
        damage.Invalidate();
        return;
    }
    // Taken before Resize, which binds a framebuffer of its own. The destructor also covers the
    // return below and an exception from Resize.
    const SavedState saved;
    if (pixels != gl->size || gameSize != gl->gameSize) {
        gl->Resize(pixels);
        gl->gameSize = gameSize;
        damage.Invalidate();
    }
    // Must come before damage.Update, which decides from this list which elements are repainted
    // regardless of their hash.
    damage.SetStableTextures(std::move(stableTextures));
    damage.Update(list, spans, {{0.0f, 0.0f}, gameSize});
    // With no damage the texture still holds the right picture from earlier calls.
    if (damage.Damaged().empty()) return;

    const glm::vec2 perGamePixel = glm::vec2(pixels) / gameSize;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl->framebuffer.Id());
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends as on screen; alpha accumulates coverage, so the texture holds premultiplied colour.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One upload serves all damaged rectangles; each pass below only changes the scissor and walks
    // the commands again.
    gl->Upload(list);
    gl->UseProgram();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (const UiRect& rect : damage.Damaged()) {
        const PixelRect area = ToPixels(rect, perGamePixel, pixels);
        if (area.width <= 0 || area.height <= 0) continue;
        ++stats.repaintedRects;
        stats.repaintedPixels += static_cast<long>(area.width) * area.height;
        // glClear obeys the scissor, so only this rectangle is wiped and the rest of the texture
        // keeps its earlier content. The wipe is needed because blending over old pixels would add
        // to them.
        glScissor(area.x, area.y, area.width, area.height);
        glClear(GL_COLOR_BUFFER_BIT);
        // A value no command is expected to carry, so the first one drawn sets the attribute
        // pointers.
        unsigned int pointedAt = ~0u;
        const ImTextureID glyphs = fonts ? fonts->Texture() : nullptr;
        const float spread = fonts && fonts->Atlas() ? fonts->Atlas()->spread : 1.0f;
        SdfLook look;
        bool sdfInUse = false;  // the program bound now
        bool lookStale = true;  // the distance program's uniforms are not this look's
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback == &SdfLookMarker && fonts) {
                // A marker carries no geometry, only the look for the text commands after it.
                // Commands are therefore walked in list order for each rectangle, even where their
                // geometry is clipped away.
                look = fonts->Look(SdfLookOf(cmd));
                lookStale = true;
                continue;
            }
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // The clip lies within the damaged rectangle and both round the same way, so drawing
            // cannot reach pixels this pass did not clear.
            const UiRect clip{glm::max(rect.min, glm::vec2(cmd.ClipRect.x, cmd.ClipRect.y)),
                              glm::min(rect.max, glm::vec2(cmd.ClipRect.z, cmd.ClipRect.w))};
            const PixelRect scissor = ToPixels(clip, perGamePixel, pixels);
            if (scissor.width <= 0 || scissor.height <= 0) continue;
            glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
            if (cmd.VtxOffset != pointedAt) {
                PointAttributes(cmd.VtxOffset);
                pointedAt = cmd.VtxOffset;
            }
            const bool byDistance = glyphs && cmd.TextureId == glyphs;
            if (byDistance && (!sdfInUse || lookStale)) {
                gl->UseSdf(look, spread);
                sdfInUse = true;
                lookStale = false;
            } else if (!byDistance && sdfInUse) {
                gl->UseProgram();
                sdfInUse = false;
            }
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           GlOffset(cmd.IdxOffset * sizeof(ImDrawIdx)));
            // Adds indices, so a quad counts 6, and a command drawn for two rectangles counts
            // twice.
            stats.repaintedVertices += static_cast<int>(cmd.ElemCount);
        }
    }
}

void UiCanvas::Compose(const render::Viewport& viewport) {
    stats.composedTiles = 0;
    if (gl->size.x <= 0 || gl->size.y <= 0 || viewport.width <= 0 || viewport.height <= 0) return;
    const glm::vec2 game = gl->gameSize;
    // A game width of 640 needs 14 columns (640 / 48 = 13.3), the last one partly outside the game
    // area.
    const int columns = static_cast<int>(std::ceil(game.x / TILE));
    const int rows = static_cast<int>(std::ceil(game.y / TILE));
    std::vector<bool> used(static_cast<std::size_t>(columns * rows), false);
    for (const UiRect& r : damage.Covered()) {
        // Both ends are inclusive. A rectangle reaching y 480 in a 480-high game gives row 10,
        // which the clamp brings back to row 9, the last.
        const int c0 = std::clamp(static_cast<int>(r.min.x / TILE), 0, columns - 1);
        const int c1 = std::clamp(static_cast<int>(r.max.x / TILE), 0, columns - 1);
        const int r0 = std::clamp(static_cast<int>(r.min.y / TILE), 0, rows - 1);
        const int r1 = std::clamp(static_cast<int>(r.max.y / TILE), 0, rows - 1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) used[static_cast<std::size_t>(y * columns + x)] = true;
    }
    // A run of used tiles in a row becomes one quad.
    gl->tiles.clear();
    gl->tileIndices.clear();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns;) {
            if (!used[static_cast<std::size_t>(y * columns + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && used[static_cast<std::size_t>(y * columns + end)]) ++end;
            stats.composedTiles += end - x;
            const glm::vec2 lo(static_cast<float>(x) * TILE, static_cast<float>(y) * TILE);
            // The last column or row is cut at the game's edge: column 13 would span 624 to 672
            // and stops at 640.
            const glm::vec2 hi =
                glm::min(game, glm::vec2(static_cast<float>(end), static_cast<float>(y + 1)) * TILE);
            // Index of the quad's first corner. Texture v runs upwards while game y runs down, so
            // a corner at y 0 samples v 1.
            const auto first = static_cast<ImDrawIdx>(gl->tiles.size());
            for (const glm::vec2 p : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
                gl->tiles.push_back({{p.x, p.y}, {p.x / game.x, 1.0f - p.y / game.y}, IM_COL32_WHITE});
            // Two triangles sharing the diagonal from the top left to the bottom right corner.
            for (const int i : {0, 1, 2, 0, 2, 3})
                gl->tileIndices.push_back(static_cast<ImDrawIdx>(first + i));
            x = end;
        }
    // Nothing is covered, so the GL state is left untouched.
    if (gl->tileIndices.empty()) return;

    const SavedState saved;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The canvas colour is already multiplied by its alpha. Half-transparent white is stored as
    // 0.5 and adds 0.5 here; multiplying by alpha again would give 0.25 and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(gl->vao.Id());
    // Overwrites the vertices Update uploaded, which is fine because Update uploads its list again
    // before drawing.
    gl->vertices.Upload(gl->tiles.data(), gl->tiles.size() * sizeof(ImDrawVert));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indices.Id());
    const std::size_t bytes = gl->tileIndices.size() * sizeof(ImDrawIdx);
    if (bytes > gl->indexCapacity) gl->indexCapacity = std::max(bytes, gl->indexCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl->indexCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), gl->tileIndices.data());
    // Update may have left the pointers at another command's vertex offset, while the tile quads
    // start at vertex 0.
    PointAttributes(0);
    gl->UseProgram();
    glBindTexture(GL_TEXTURE_2D, gl->color.Id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gl->tileIndices.size()),
                   sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, GlOffset(0));
}

}  // namespace kolibri
