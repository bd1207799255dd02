// A scene object: name, tag, active flag, transform and components. Created by the scene (from data or
// templates) and destroyed at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeId.h"

namespace kolibri {

class Scene;
struct ComponentType;

class Object {
  public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every parent too; kept up to date on every change, as the frame loop asks often.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Slash-separated names from the scene root, e.g. "Canvas/Score/PlayerPoints".
    std::string Path() const;
    // A descendant by relative path; "" or "." is the object itself.
    Object* FindChild(std::string_view relativePath);
    Object* Parent() const;

    // The first component that is a T; no RTTI, so cheap enough for every frame.
    template <class T>
    T* GetComponent() const {
        static_assert(std::is_base_of_v<Component, T>);
        const TypeId id = TypeIdOf<std::remove_cv_t<T>>();
        for (const auto& c : components)
            if (c->IsA(id)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (auto* t = child->GetObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // By the name scene data gives the type.
    Component* GetComponent(std::string_view typeName) const;
    // Adds a registered component type; lifecycle calls start at once on a built, active object.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeIdOf<T>()));
    }
    Component& AddComponent(TypeId type);
    Component& AddComponent(const ComponentType& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool IsDestroyed() const { return destroyed; }
    bool Persistent() const { return persistent; }
    // A token that expires when the object is freed; references hold it weakly.
    std::weak_ptr<const void> Life() const { return life; }

  private:
    friend class Scene;
    friend class SceneLoader;
    friend class TemplateCache;
    friend class Component;
    friend class Transform;
    void PropagateActive(bool wasActive);
    // Recomputes ActiveInHierarchy for this object and everything under it.
    void RefreshActive();

    Scene& scene;
    std::string name;
    std::string tag;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
    bool persistent = false;
    bool built = false;  // lifecycle calls start once the whole template or scene is built
};

}  // namespace kolibri
