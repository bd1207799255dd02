// Common opacity and input switches for a UI subtree: alpha multiplies down the tree; a group that is not
// interactable keeps its controls from responding, one that does not block raycasts lets the pointer through.
#pragma once

#include "platform/core/Component.h"

namespace kolibri {

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class F>
    void Fields(F& f) {
        f("alpha", alpha);
        f("interactable", interactable);
        f("blocksRaycasts", blocksRaycasts);
    }
};

}  // namespace kolibri
