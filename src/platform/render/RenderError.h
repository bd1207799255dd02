// Raised when the GL side cannot be set up (shader compile or link, incomplete framebuffer).
#pragma once

#include <stdexcept>

namespace kolibri::render {

class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kolibri::render
