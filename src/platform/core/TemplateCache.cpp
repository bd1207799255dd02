/*
 * Loads each template once into a scene of its own and makes later copies from those objects
 * instead of the JSON. The originals are never built, so their lifecycle does not run. A copy
 * takes two passes: the tree is duplicated into the engine's scene, then references to originals
 * are turned into references to their copies. The caller still has to build the result.
 */
#include "platform/core/TemplateCache.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace kolibri {

namespace {
// Lists a parent before its children, depth first. CopyTree must keep the same order, because the
// remapper gets the two lists to match up entry by entry.
void Collect(const Object& o, std::vector<const Object*>& out) {
    out.push_back(&o);
    for (const Transform* child : o.GetTransform().Children()) Collect(child->GetObject(), out);
}
}  // namespace

TemplateCache::TemplateCache(Engine& engine) : engine(engine) {}

TemplateCache::~TemplateCache() = default;

Object* TemplateCache::Copy(const std::string& templatePath, Object* parent, glm::vec3 position,
                            std::optional<glm::quat> rotation) {
    const Original* original = Find(templatePath);
    if (!original) return nullptr;
    std::vector<Object*> copies;
    copies.reserve(original->objects.size());
    Object& root = CopyTree(*original->objects.front(), parent, copies);
    RefRemapper remapper{original->objects, copies};
    // A pass of its own, since a component may refer to an object that is copied after it.
    for (Object* copy : copies)
        for (const auto& c : copy->Components()) c->Type().remap(*c, remapper);
    root.GetTransform().SetPosition(position);
    // Without a rotation the copy keeps the one its template gave the root.
    if (rotation) root.GetTransform().SetRotation(*rotation);
    return &root;
}

std::size_t TemplateCache::ObjectCount(const std::string& templatePath) {
    const Original* original = Find(templatePath);
    return original ? original->objects.size() : 0;
}

const TemplateCache::Original* TemplateCache::Find(const std::string& templatePath) {
    if (const auto it = originals.find(templatePath); it != originals.end()) return &it->second;
    Original original{std::make_unique<Scene>(engine), {}};
    // A template that is missing or fails to load is not kept: the next request reads the file again.
    const Object* root = SceneLoader(engine, *original.scene).LoadTemplate(templatePath);
    if (!root) return nullptr;
    Collect(*root, original.objects);
    // The scene is held by pointer, so moving the entry leaves the collected object pointers
    // valid.
    return &originals.emplace(templatePath, std::move(original)).first->second;
}

Object& TemplateCache::CopyTree(const Object& original, Object* parent, std::vector<Object*>& copies) {
    Object& copy = engine.GetScene().CreateUnbuilt(original.Name(), parent);
    // Added before the children are copied, which keeps the order that Collect uses.
    copies.push_back(&copy);
    copy.SetTag(original.Tag());
    if (!original.ActiveSelf()) {
        copy.activeSelf = false;
        copy.RefreshActive();
    }
    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    // Only what the template moved is set, as loading it would.
    if (from.LocalPosition() != to.LocalPosition()) to.SetLocalPosition(from.LocalPosition());
    if (from.LocalRotation() != to.LocalRotation()) to.SetLocalRotation(from.LocalRotation());
    if (from.LocalScale() != to.LocalScale()) to.SetLocalScale(from.LocalScale());
    for (const auto& c : original.Components()) {
        Component& made = copy.AddComponent(c->Type());
        c->Type().copy(made, *c);
        made.SetEnabled(c->Enabled());
    }
    for (const Transform* child : from.Children()) CopyTree(child->GetObject(), &copy, copies);
    return copy;
}

}  // namespace kolibri
