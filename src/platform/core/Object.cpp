/*
 * Keeps an object's active state and component list in step with its scene, and finds objects and
 * components by name. A change of the active flag first refreshes the cached state of the whole
 * subtree, then has the scene activate or deactivate the components whose object really changed.
 * Objects not yet built are passed over, since Scene::Build activates their components later.
 */
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace kolibri {

Object::Object(Scene& scene, std::string name) : scene(scene), name(std::move(name)), transform(*this) {}

Object::~Object() = default;

void Object::SetName(std::string n) {
    name = std::move(n);
    scene.TreeChanged();
}

Object* Object::Parent() const {
    Transform* p = transform.Parent();
    return p ? &p->GetObject() : nullptr;
}

void Object::RefreshActive() {
    const Object* parent = Parent();
    // Reads the parent's cached value, so the walk must go from the top down.
    activeInHierarchy = activeSelf && (!parent || parent->activeInHierarchy);
    for (Transform* child : transform.Children()) child->GetObject().RefreshActive();
}

void Object::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    // The whole subtree is refreshed before any component is told, because Scene::Activated reads
    // the cached state.
    RefreshActive();
    scene.TreeChanged();
    if (Trace& trace = scene.GetEngine().GetTrace(); trace.Enabled())
        trace.Write("active", {{"obj", Path()}, {"value", value}});
    PropagateActive(wasActive);
}

void Object::PropagateActive(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive || !built || destroyed) return;
    for (auto& c : components) {
        if (nowActive)
            scene.Activated(*c);
        else
            scene.Deactivated(*c, true);
    }
    for (Transform* child : transform.Children()) {
        Object& o = child->GetObject();
        // A child with its own flag off was inactive before and still is. Any other child shared
        // this object's old state, so wasActive holds for it too.
        if (o.activeSelf) o.PropagateActive(wasActive);
    }
}

std::string Object::Path() const {
    const Object* p = Parent();
    return p ? p->Path() + "/" + name : name;
}

Object* Object::FindChild(std::string_view relativePath) {
    if (relativePath.empty() || relativePath == ".") return this;
    const auto slash = relativePath.find('/');
    const std::string_view head = relativePath.substr(0, slash);
    for (Transform* child : transform.Children()) {
        Object& o = child->GetObject();
        if (o.destroyed || o.name != head) continue;
        if (slash == std::string_view::npos) return &o;
        // Siblings may share a name, so a miss goes on to the next: "A/B" is found under a second
        // A when the first has no B.
        if (Object* found = o.FindChild(relativePath.substr(slash + 1))) return found;
    }
    return nullptr;
}

Component* Object::GetComponent(std::string_view typeName) const {
    for (auto& c : components)
        if (c->Type().name == typeName) return c.get();
    return nullptr;
}

Component& Object::AddComponent(TypeId type) {
    return AddComponent(scene.GetEngine().Registry().Of(type));
}

Component& Object::AddComponent(const ComponentType& type) {
    components.push_back(type.create());
    Component& c = *components.back();
    c.object = this;
    c.type = &type;
    c.typeId = type.id;
    c.derived = !type.bases.empty();
    c.updates = type.updates;
    c.lateUpdates = type.lateUpdates;
    scene.ComponentsChanged();
    // Comes after the fields are set, because Activated reads the component's object and may call
    // Awake and OnEnable at once.
    if (built && ActiveInHierarchy()) scene.Activated(c);
    return c;
}

}  // namespace kolibri
