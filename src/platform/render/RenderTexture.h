// A picture that a camera renders into and UI picture slots show (the bracket's figure portraits). Data
// only: the host's renderer owns the GL target, made at `size` while a visible slot shows the picture.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace kolibri {

class RenderTexture : public Component {
  public:
    glm::vec2 size{128.0f, 160.0f};  // pixels
    // Pictures per second while shown; 0 redraws every frame. Nothing redraws a picture no slot shows.
    float refreshRate = 15.0f;

    template <class F>
    void Fields(F& f) {
        f("size", size);
        f("refreshRate", refreshRate);
    }

    // Set by the host renderer: its texture id (0 while there is none) and the game time of the last picture.
    int texture = 0;
    double renderedAt = -1.0;
};

}  // namespace kolibri
