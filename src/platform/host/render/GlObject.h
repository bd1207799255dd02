// Owning wrappers for GL object names: deleted exactly once, movable, never copied. Only the .cpp files of
// the renderer see the GL headers; names are plain unsigned integers, as GL defines them.
#pragma once

#include <cstddef>
#include <utility>

namespace kolibri::render {

using GlName = unsigned int;

// A byte offset into the bound buffer, in the pointer form GL's vertex attribute and draw calls take.
inline const void* GlOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Shader, Program };

void DeleteGlName(GlKind kind, GlName name);
GlName GenerateGlName(GlKind kind);  // not for shaders and programs, which are created with arguments

template <GlKind KIND>
class GlObject {
  public:
    GlObject() = default;
    explicit GlObject(GlName name) : name_(name) {}
    ~GlObject() { Reset(); }
    GlObject(GlObject&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    static GlObject Generate() { return GlObject(GenerateGlName(KIND)); }
    GlName Id() const { return name_; }
    void Reset() {
        if (name_ != 0) DeleteGlName(KIND, std::exchange(name_, 0));
    }

  private:
    GlName name_ = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;
using GlShader = GlObject<GlKind::Shader>;
using GlProgramName = GlObject<GlKind::Program>;

// How a texture is sampled between its texels: linear for one that is scaled or filtered, nearest for one
// composed one to one.
enum class TexelFilter { Linear, Nearest };

// Gives `texture` empty RGBA8 storage of width × height, clamped at its edges: the colour of a frame drawn
// offscreen. Leaves the texture bound.
void AllocateFrameTexture(GlName texture, int width, int height, TexelFilter filter);

}  // namespace kolibri::render
