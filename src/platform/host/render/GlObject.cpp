// The one place that knows which glGen/glDelete call belongs to which kind of name.
#include "platform/host/render/GlObject.h"

#include <epoxy/gl.h>

#include <type_traits>

namespace kolibri::render {

// The header spells the type out to stay free of GL headers; this stops the build if the two ever
// differ, since the calls below pass the address of a GlName.
static_assert(std::is_same_v<GlName, GLuint>, "GL names are unsigned int");

// Needs the GL context that owns the name to be current. The switch has no default, so a compiler
// can warn when a new kind is not handled.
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

// Shaders and programs yield 0, the value GlObject treats as owning nothing; their names come from
// glCreateShader and glCreateProgram in GlProgram.cpp.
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

}  // namespace kolibri::render
