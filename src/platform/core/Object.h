// A scene object: name, tag, active flag, transform and components. Created by the scene (from data or
// templates) and destroyed at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace kolibri {

class Scene;

class Object {
  public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    // Slash-separated names from the scene root, e.g. "Canvas/Score/PlayerPoints".
    std::string Path() const;
    // A descendant by relative path; "" or "." is the object itself.
    Object* FindChild(std::string_view relativePath);
    Object* Parent() const;

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (auto* t = child->GetObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    T& AddComponent();
    Component& AddComponent(const struct ComponentType& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool IsDestroyed() const { return destroyed; }
    bool Persistent() const { return persistent; }
    // A token that expires when the object is freed; references hold it weakly.
    std::weak_ptr<const void> Life() const { return life; }

  private:
    friend class Scene;
    friend class SceneLoader;
    friend class Component;
    friend class Transform;
    void PropagateActive(bool wasActive);

    Scene& scene;
    std::string name;
    std::string tag;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    bool activeSelf = true;
    bool destroyed = false;
    bool persistent = false;
    bool built = false;  // lifecycle calls start once the whole template or scene is built
};

}  // namespace kolibri
