// A linked shader program and lookups of its uniforms; compile and link errors come back as
// RenderError carrying the driver's log.
#pragma once

#include <string_view>

#include "platform/host/render/GlObject.h"

namespace kolibri::render {

class GlProgram {
  public:
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);

    GlName Id() const { return program_.Id(); }
    void Use() const;
    // -1 when the uniform does not exist or was optimised away; GL ignores writes to -1.
    int Uniform(const char* name) const;

  private:
    GlProgramName program_;
};

}  // namespace kolibri::render
