// A trail of overlay sprites behind the finger: one more sprite each frame the pointer is held, each one
// sitting where the one before it was a frame earlier; all gone on release.
// Sprites are placed by their local position in screen pixels (origin top left, like the pointer).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class FingerTrail : public Component {
  public:
    std::vector<Ref<Object>> sprites;
    std::int32_t index = 0;  // frames the finger has been down

    template <class F>
    void Fields(F& f) {
        f("sprites", sprites);
        f("index", index);
    }

    void Start() override { Disable(); }
    void Update() override;

    // Hides every sprite.
    void Disable();

  private:
    void Follow(glm::vec2 pointer);
};

}  // namespace kolibri
