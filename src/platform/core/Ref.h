// A component field that points at a scene object or one of its components by path. The path is read
// with the scene; the target is found once the whole scene or template is built, and the reference
// expires with its object.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace kolibri {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: plain assignment from a pointer reads best in game code

    T* Get() const { return life.expired() ? nullptr : target; }
    T* operator->() const { return Get(); }
    T& operator*() const {
        assert(Get() && "dereferenced an empty or expired reference; test it first");
        return *Get();
    }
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

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

}  // namespace kolibri
