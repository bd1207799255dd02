// Shader compilation with readable failures.
#include "platform/host/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/host/render/ProgramCache.h"
#include "platform/render/RenderError.h"

namespace kolibri::render {
namespace {

// The length GL reports includes the terminating null and is 0 when there is no log. At least one
// byte is allocated, so the buffer is never empty.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

// Our shaders are written once, for "#version 330 core", inside what GLSL ES 3.00 accepts as well; on a GLES
// context only the version line changes.
constexpr std::string_view DESKTOP_VERSION_LINE = "#version 330 core";
constexpr std::string_view ES_VERSION_LINE = "#version 300 es";

// Gives the text that is really compiled, which is also what the cache key is made from. The
// version line must stay first in GLSL, so the defines go after its newline: for "#version 330
// core" the newline is at 17 and they start at 18. The position is searched after the replacement
// because the ES line is shorter.
std::string ForThisContext(std::string_view source, std::string_view defines) {
    std::string text(source);
    if (!epoxy_is_desktop_gl() && text.starts_with(DESKTOP_VERSION_LINE))
        text.replace(0, DESKTOP_VERSION_LINE.size(), ES_VERSION_LINE);
    if (!defines.empty()) {
        const std::size_t afterVersion = text.starts_with("#version") ? text.find('\n') + 1 : 0;
        text.insert(afterVersion, defines);
    }
    return text;
}

// The wrapper owns the shader from the start, so it is deleted when the compile error is thrown;
// the log is read into the message before that.
GlShader Compile(GLenum stage, const std::string& source) {
    GlShader shader(glCreateShader(stage));
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader.Id(), 1, &text, &length);
    glCompileShader(shader.Id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const char* name = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        throw RenderError(std::string(name) + " shader failed to compile: " + ShaderLog(shader.Id()));
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view defines,
                     ProgramCache* cache) {
    // Both texts are finished before the key is made, so different defines or another version line
    // give a different key and never share a binary.
    const std::string vertexText = ForThisContext(vertexSource, defines);
    const std::string fragmentText = ForThisContext(fragmentSource, defines);
    const std::string key = cache ? cache->Key(vertexText, fragmentText) : std::string();
    if (cache) {
        if (std::optional<GlProgramName> kept = cache->Load(key)) {
            program_ = std::move(*kept);
            return;
        }
    }
    // A throw below leaves no program behind: program_ is already constructed, so its destructor
    // deletes the name.
    program_ = GlProgramName(glCreateProgram());
    const GlShader vertex = Compile(GL_VERTEX_SHADER, vertexText);
    const GlShader fragment = Compile(GL_FRAGMENT_SHADER, fragmentText);
    const bool keep = cache && cache->Keeps();
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (keep) glProgramParameteri(program_.Id(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program_.Id(), vertex.Id());
    glAttachShader(program_.Id(), fragment.Id());
    glLinkProgram(program_.Id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program_.Id(), GL_LINK_STATUS, &ok);
    // GL keeps a deleted shader alive while it is attached. Detaching lets both wrappers free
    // theirs at the end of the constructor, and the linked program no longer needs them.
    glDetachShader(program_.Id(), vertex.Id());
    glDetachShader(program_.Id(), fragment.Id());
    if (ok != GL_TRUE) throw RenderError("shader program failed to link: " + ProgramLog(program_.Id()));
    if (keep) cache->Store(key, program_.Id());
}

void GlProgram::Use() const {
    glUseProgram(program_.Id());
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_.Id(), name);
}

}  // namespace kolibri::render
