// The one place that knows which glGen/glDelete call belongs to which kind of name.
#include "platform/host/render/GlObject.h"

namespace kolibri::render {

void DeleteGlName(GlKind kind, GLuint name) {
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

GLuint GenerateGlName(GlKind kind) {
    GLuint name = 0;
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
