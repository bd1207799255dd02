// The one place that knows which glGen/glDelete call belongs to which kind of name.
#include "platform/host/render/GlObject.h"

#include <epoxy/gl.h>

#include <type_traits>

namespace kolibri::render {

// The header spells the type without the GL headers; the calls below pass the address of a GlName
// where GL expects a GLuint pointer.
static_assert(std::is_same_v<GlName, GLuint>, "GL names are unsigned int");

// Called by GlObject::Reset with a non-zero name. Shaders and programs are deleted by value, the
// other kinds through a count and an array, here of one.
void DeleteGlName(GlKind kind, GlName name) {
    switch (kind) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &name);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &name);
            break;
        case GlKind::Shader:
            glDeleteShader(name);
            break;
        case GlKind::Program:
            glDeleteProgram(name);
            break;
    }
}

// Gives 0 for shaders and programs, which GlObject treats as owning nothing; those are wrapped
// from glCreateShader and glCreateProgram instead.
GlName GenerateGlName(GlKind kind) {
    GlName name = 0;
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &name);
            break;
        case GlKind::Texture:
            glGenTextures(1, &name);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &name);
            break;
        case GlKind::Shader:
        case GlKind::Program:
            break;
    }
    return name;
}

void AllocateFrameTexture(GlName texture, int width, int height, TexelFilter filter) {
    const GLint sampling = filter == TexelFilter::Linear ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null pixels reserve the storage but leave its contents undefined, so a frame has to be drawn
    // into it before it is sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. Only level 0 exists here, so without this the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace kolibri::render
