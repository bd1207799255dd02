// Shows or hides an object a scene may leave unset.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace kolibri {

inline void Show(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace kolibri
