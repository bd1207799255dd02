// Cuts what an element's descendants draw, and where they catch the pointer, to the element's rectangle: a
// viewport onto a larger map, a bar that a fill slides into. The element itself is not cut. Masks inside
// masks cut to their overlap. The cut is a screen rectangle, so under a turn it is the element's bounds.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class RectMask : public Component {
  public:
    template <class F>
    void Fields(F&) {}
};

}  // namespace kolibri
