// Where an object stands in the tree, for tests that walk laid-out scenes.
#pragma once

#include "platform/core/Object.h"

namespace kolibri::test {

// The object is the ancestor itself or lies anywhere below it.
inline bool Within(const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

}  // namespace kolibri::test
