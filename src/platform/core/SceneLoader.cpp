/*
 * Turns scene and template JSON into objects in passes: the tree is built recursively with its
 * components' fields loaded, then references are resolved, and for a scene the lifecycles are
 * started last. Each component entry leaves a pending record, because a reference may name an
 * object further down the file. Templates are expanded in place by the same recursion and may use
 * other templates. Bad data ends the load with a DataError, while a node whose template is missing
 * is logged and left out.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"

namespace kolibri {

namespace {
std::string ObjectLabel(const std::string& path) {
    return "object '" + path + "'";
}
}  // namespace

void SceneLoader::LoadScene(const std::string& sceneName) {
    const auto file = engine.GetResources().SceneFile(sceneName);
    if (!std::filesystem::exists(file)) throw DataError({file.string(), "", ""}, "no such scene");
    const nlohmann::json data = ParseJsonFile(file);
    JsonReader scene(data, {file.string(), "", ""});
    if (!scene.IsObject()) scene.Fail("expected an object with an \"objects\" list");
    const JsonReader objects = scene.Get("objects");
    scene.RejectUnknown();
    std::vector<Object*> roots;
    for (std::size_t i = 0; i < objects.Size(); ++i)
        if (Object* o = BuildObject(objects[i], nullptr, nullptr)) roots.push_back(o);
    // Waits until every root exists, since the first object may refer to the last, and comes
    // before Build so that Awake finds its references set.
    ResolveAll();
    Build(roots);
}

Object* SceneLoader::LoadTemplate(const std::string& templatePath) {
    Object* root = BuildTemplate(templatePath, nullptr, templatePath);
    if (root) ResolveAll();
    return root;
}

Object* SceneLoader::BuildTemplate(const std::string& path, Object* parent,
                                   const std::string& referringFile) {
    // The stack holds only the templates being expanded right now, so A using B using A is caught
    // at the second A, while the same template twice side by side is fine.
    if (std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end())
        throw DataError({referringFile, "template '" + path + "'", ""}, "contains itself");
    const nlohmann::json* data = engine.GetResources().LoadJson(path);
    if (!data) return nullptr;
    templateStack.push_back(path);
    const std::string file = engine.GetResources().ResourceFile(path).string();
    // The base goes in as null and is filled in below, once the root exists. Records of nested
    // templates are passed over there, as they got their own root when they finished.
    Object* root = BuildObject(JsonReader(*data, {file, "", ""}), parent, nullptr);
    // The template's own references are relative to its root.
    for (auto& p : pending)
        if (p.site.file == file && !p.base) p.base = root;
    templateStack.pop_back();
    return root;
}

Object* SceneLoader::BuildObject(JsonReader node, Object* parent, Object* base) {
    const std::string& file = node.Site().file;
    std::string name = "?";
    if (node.IsObject())
        if (const std::optional<JsonReader> n = node.Find("name"); n && n->IsText()) name = n->AsText();
    JsonReader r = node.AsObjectNamed(ObjectLabel(name));
    // Nesting is bounded, so that no file can exhaust the stack of this walk or of the scene's own.
    if (nesting >= MAX_NESTING)
        r.Fail("objects nested deeper than " + std::to_string(MAX_NESTING) + " levels");
    ++nesting;
    // Lowers the count on every way out, early return and exceptions included.
    const struct Leave {
        int& nesting;
        ~Leave() { --nesting; }
    } leave{nesting};
    if (!r.IsObject()) r.Fail("expected an object");
    r.AllowOnly(
        {"name", "tag", "active", "position", "rotation", "scale", "template", "components", "children"});

    Object* o = nullptr;
    // Counted as they are made, so that templates that multiply each other stop long before memory does.
    if (!r.Has("template") && ++built > MAX_SCENE_OBJECTS)
        r.Fail("more than " + std::to_string(MAX_SCENE_OBJECTS) + " objects in one load, templates included");
    // The template's root takes the place of this node's own object, which is why the node was not
    // counted above. Placement, components and children given here are then applied on top of it.
    if (const std::optional<JsonReader> t = r.Find("template")) {
        if (!t->IsText()) t->Fail("expected a template path (text)");
        o = BuildTemplate(t->AsText(), parent, file);
        if (!o) {
            // The whole node is dropped, children included, and the load goes on.
            engine.Log("Missing template '" + t->AsText() + "' for object '" + name + "' in " + file);
            return nullptr;
        }
    } else {
        std::string given;
        r.Require("name", given);
        o = &scene.CreateUnbuilt(given, parent);
    }
    JsonReader placed = r.AsObjectNamed(ObjectLabel(o->Path()));
    ApplyPlacement(*o, placed);
    if (const std::optional<JsonReader> c = placed.Find("components")) LoadComponents(*o, *c, base);
    if (const std::optional<JsonReader> children = placed.Find("children"))
        for (std::size_t i = 0; i < children->Size(); ++i) BuildObject((*children)[i], o, base);
    return o;
}

void SceneLoader::ApplyPlacement(Object& o, JsonReader& node) {
    std::string text;
    if (node.Read("name", text)) o.SetName(text);
    if (node.Read("tag", text)) o.SetTag(text);
    // Read writes the flag straight into the object, so the refresh has to follow.
    if (node.Read("active", o.activeSelf)) o.RefreshActive();
    Transform& tr = o.GetTransform();
    glm::vec3 v;
    if (node.Read("position", v)) tr.SetLocalPosition(v);
    if (node.Read("rotation", v)) {
        // The turns apply about z first, then x, then y. With (90, 90, 0) the x turn takes the
        // vector (0, 0, 1) to (0, -1, 0) and the y turn leaves it there; y before x would give (1,
        // 0, 0).
        const glm::vec3 e = glm::radians(v);
        tr.SetLocalRotation(glm::angleAxis(e.y, glm::vec3(0, 1, 0)) *
                            glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
                            glm::angleAxis(e.z, glm::vec3(0, 0, 1)));
    }
    if (node.Read("scale", v)) tr.SetLocalScale(v);
}

void SceneLoader::LoadComponents(Object& o, const JsonReader& list, Object* base) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonReader entry = list[i];
        // Looked at in place: every component of a scene has one, and this is no field to report.
        const auto named = entry.Json().find("type");
        // An entry that is no object at all fails here too, since find then gives end().
        if (named == entry.Json().end() || !named->is_string()) entry.Fail("each entry needs a \"type\"");
        const std::string& typeName = named->get_ref<const std::string&>();
        const ComponentType* type = engine.Registry().Find(typeName);
        if (!type) entry.Fail("type", "unknown component \"" + typeName + "\"");
        const DataSite site{entry.Site().file, ObjectLabel(o.Path()), typeName};
        JsonReader fields(entry.Json(), site);
        // An entry for a type the template already has overrides that component's fields.
        Component* c = o.GetComponent(typeName);
        if (!c) c = &o.AddComponent(*type);
        // Starts from the present state, and an override without "enabled" leaves the template's
        // choice alone.
        bool enabled = c->Enabled();
        if (fields.Read("enabled", enabled)) c->SetEnabled(enabled);
        FieldLoader loader(std::move(fields), &engine.GetResources());
        type->load(*c, loader);
        loader.CheckUnknown();
        // Fields an override sets are resolved from the override's file, not the template's.
        for (auto& earlier : pending)
            if (earlier.component == c)
                for (const auto& field : loader.Seen()) std::erase(earlier.fields, field);
        // Added only after the loop above, which would otherwise strip this entry's own fields. If
        // a template sets a and b and the scene overrides b, the earlier record keeps a and looks
        // from the template's root, while this one looks for b from the scene's root.
        pending.push_back({c, base, site, loader.Seen()});
    }
}

void SceneLoader::ResolveAll() {
    for (auto& p : pending) {
        RefResolver resolver{
            [&](const std::string& path) {
                // "." is always the object that holds the reference.
                if (path == ".") return &p.component->GetObject();
                // The base is null for entries written in the scene file itself.
                return p.base ? p.base->FindChild(path) : scene.Find(path);
            },
            [&](const std::string& message) { engine.Log(message); },
            p.site,
            p.fields,
        };
        p.component->Type().resolve(*p.component, resolver);
    }
    pending.clear();
}

void SceneLoader::Build(const std::vector<Object*>& roots) {
    for (Object* root : roots) scene.Build(*root);
}

}  // namespace kolibri
