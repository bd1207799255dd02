// An object template by resource path ("Character prefabs/Player base prefab"), as a component field.
#pragma once

#include <string>

namespace kolibri {

struct Prefab {
    std::string path;
    bool Empty() const { return path.empty(); }
};

}  // namespace kolibri
