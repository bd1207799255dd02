// The registered `instance` of a component type that the rest of the game reaches directly (the backend
// client, the log, the ad manager): `class AdManager : public Component, public Singleton<AdManager>`. The
// instance is cleared when its component goes away, so `T::instance` never dangles.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

template <class T>
class Singleton {
  public:
    inline static T* instance = nullptr;

  protected:
    Singleton() = default;
    ~Singleton() { Release(); }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // Becomes the instance unless another one is; false when another one is.
    bool Claim() {
        if (instance && owner != this) return false;
        Take();
        return true;
    }
    // Becomes the instance, in place of any other.
    void Take() {
        instance = static_cast<T*>(this);
        owner = this;
    }
    // Stops being the instance; false when it was not.
    bool Release() {
        if (owner != this) return false;
        instance = nullptr;
        owner = nullptr;
        return true;
    }
    // For an instance that lives across scene loads, in its Awake: keeps its object from now on, unless
    // another instance already runs (the scene that makes it was entered again); then this copy's object is
    // destroyed and the answer is false.
    bool KeepOnlyOne() {
        T& self = static_cast<T&>(*this);
        if (instance && owner != this) {
            self.GetScene().Destroy(self.GetObject());
            return false;
        }
        self.GetScene().DontDestroyOnLoad(self.GetObject());
        return true;
    }

  private:
    // Compared instead of `instance` so that the check needs no cast while the component is torn down.
    inline static const Singleton* owner = nullptr;
};

}  // namespace kolibri
