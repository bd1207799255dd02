// A linked shader program and lookups of its uniforms; compile and link errors come back as
// RenderError carrying the driver's log. With a program cache, a program it keeps is linked from its binary
// and one it does not is compiled and then kept.
#pragma once

#include <string_view>

#include "platform/host/render/GlObject.h"

namespace kolibri::render {

class ProgramCache;

class GlProgram {
  public:
    // `defines` (lines such as "#define UNLIT\n") go into both stages right after their version line.
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view defines = {},
              ProgramCache* cache = nullptr);

    GlName Id() const { return program_.Id(); }
    void Use() const;
    // -1 when the uniform does not exist or was optimised away; GL ignores writes to -1.
    int Uniform(const char* name) const;

  private:
    GlProgramName program_;
};

}  // namespace kolibri::render
