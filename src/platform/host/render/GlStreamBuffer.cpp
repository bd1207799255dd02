// Growth doubles so a scene that ramps up settles after a few frames.
#include "platform/host/render/GlStreamBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kolibri::render {

void GlStreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace kolibri::render
