// Shows or hides a referenced object, if it is still there: the menu's one way of changing what is on screen.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace kolibri {

inline void Show(const Ref<Object>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace kolibri
