// Field types that point at other things by path: scene objects and their components, object templates,
// shared materials. Object and component references expire with their object.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace kolibri {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: plain assignment from a pointer reads best in game code

    T* Get() const { return life.expired() ? nullptr : target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Set(T* t) {
        target = t;
        if (!t) {
            life.reset();
        } else if constexpr (std::is_same_v<T, Object>) {
            life = t->Life();
        } else {
            life = t->GetObject().Life();
        }
    }

    const std::string& Path() const { return path; }
    void SetPath(std::string p) { path = std::move(p); }

  private:
    std::string path;
    T* target = nullptr;
    std::weak_ptr<const void> life;
};

// An object template by resource path ("Character prefabs/Player base prefab").
struct Prefab {
    std::string path;
    bool Empty() const { return path.empty(); }
};

// Colour and optional texture; shared between every renderer that names it.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::string texture;
    bool unlit = false;
};

// A shared material by resource path; the scene's renderers and recolouring code see the same instance.
struct MaterialRef {
    std::string path;
    std::shared_ptr<Material> material;
    Material* operator->() const { return material.get(); }
    explicit operator bool() const { return static_cast<bool>(material); }
};

}  // namespace kolibri
