// A linked shader program and lookups of its uniforms; compile and link errors come back as
// RenderError carrying the driver's log.
#pragma once

#include <string_view>

#include "platform/host/render/GlObject.h"

namespace kolibri::render {

class GlProgram {
  public:
    // `defines` (lines such as "#define UNLIT\n") go into both stages right after their version line.
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view defines = {});

    GlName Id() const { return program_.Id(); }
    void Use() const;
    // -1 when the uniform does not exist or was optimised away; GL ignores writes to -1.
    int Uniform(const char* name) const;

  private:
    GlProgramName program_;
};

}  // namespace kolibri::render
