// A vertex buffer refilled every frame. It only grows; each upload orphans the old storage so the
// driver need not wait for last frame's draws.
#pragma once

#include <cstddef>

#include "platform/host/render/GlObject.h"

namespace kolibri::render {

class GlStreamBuffer {
  public:
    GlStreamBuffer() : buffer_(GlBuffer::Generate()) {}

    void Upload(const void* data, std::size_t bytes);
    GlName Id() const { return buffer_.Id(); }

  private:
    GlBuffer buffer_;
    std::size_t capacity_ = 0;
};

}  // namespace kolibri::render
