// A linked shader program and lookups of its uniforms; compile and link errors come back as
// RenderError carrying the driver's log.
#pragma once

#include <epoxy/gl.h>

#include <string_view>

#include "platform/host/render/GlObject.h"

namespace kolibri::render {

class GlProgram {
  public:
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);

    GLuint Id() const { return program_.Id(); }
    void Use() const { glUseProgram(program_.Id()); }
    // -1 when the uniform does not exist or was optimised away; GL ignores writes to -1.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_.Id(), name); }

  private:
    GlProgramName program_;
};

}  // namespace kolibri::render
