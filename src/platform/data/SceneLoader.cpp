/*
 * Turns scene and template JSON into objects in three passes. First the objects and components are
 * created and filled from their nodes, and each component entry leaves a record in pending with
 * the fields it named. ResolveAll then looks up references, once the whole tree exists, so a
 * reference may name an object further down the file. Only after that are the roots built.
 * BuildObject and BuildTemplate call each other to expand nested templates, and a node that uses a
 * template changes just the parts it states.
 */
#include "platform/data/SceneLoader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"

namespace kolibri {

namespace {
const std::vector<std::string> OBJECT_KEYS = {"name",  "tag",      "active",     "position", "rotation",
                                              "scale", "template", "components", "children"};

[[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& what) {
    throw DataError({file, "object '" + object + "'", ""}, what);
}

// Whole and fractional numbers both pass, so [0, 1.5, 2] is accepted, while [0, 1.5] or a list
// holding text stops the load with the key named in the message.
glm::vec3 ReadVec3(const nlohmann::json& j, const std::string& file, const std::string& object,
                   const char* key) {
    if (!j.is_array() || j.size() != 3 ||
        !std::all_of(j.begin(), j.end(), [](auto& v) { return v.is_number(); }))
        Fail(file, object, std::string(key) + ": expected a list of 3 numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
}  // namespace

void SceneLoader::LoadScene(const std::string& sceneName) {
    const auto file = engine.GetResources().SceneFile(sceneName);
    if (!std::filesystem::exists(file)) throw DataError({file.string(), "", ""}, "no such scene");
    const nlohmann::json data = Resources::ParseFile(file);
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
        throw DataError({file.string(), "", "objects"}, "expected a list of objects");
    std::vector<Object*> roots;
    for (const auto& node : data["objects"])
        if (Object* o = BuildObject(node, nullptr, nullptr, file.string())) roots.push_back(o);
    // Resolving empties pending before anything is built, so an Instantiate on this loader during
    // Build starts with a list of its own.
    ResolveAll();
    Build(roots);
}

// The given position replaces the one in the template's root node, while the rotation from the
// file stays unless one is passed. Both are set before the object is built.
Object* SceneLoader::Instantiate(const std::string& templatePath, Object* parent, glm::vec3 position,
                                 std::optional<glm::quat> rotation) {
    Object* root = BuildTemplate(templatePath, parent, templatePath);
    if (!root) return nullptr;
    root->GetTransform().SetPosition(position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
    ResolveAll();
    Build({root});
    return root;
}

Object* SceneLoader::BuildTemplate(const std::string& path, Object* parent,
                                   const std::string& referringFile) {
    // The stack holds the templates being expanded right now. If A contains B and B contains A,
    // the second A is found here and stops what would be endless recursion. Two copies of A side
    // by side are fine, because the first has been popped by then.
    if (std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end())
        throw DataError({referringFile, "template '" + path + "'", ""}, "contains itself");
    const nlohmann::json* data = engine.GetResources().LoadJson(path);
    if (!data) return nullptr;
    templateStack.push_back(path);
    const std::string file = engine.GetResources().ResourceFile(path).string();
    // Components from this file are recorded with a null base, which the loop below sets to the
    // new root. Records that already have a base belong to an earlier copy and keep it: when a
    // scene uses one template twice, the second expansion leaves the first copy's references
    // alone.
    Object* root = BuildObject(*data, parent, nullptr, file);
    // The template's own references are relative to its root.
    for (auto& p : pending)
        if (p.site.file == file && !p.base) p.base = root;
    templateStack.pop_back();
    return root;
}

Object* SceneLoader::BuildObject(const nlohmann::json& node, Object* parent, Object* base,
                                 const std::string& file) {
    // Names the node in errors raised before its object exists; a node without a usable name shows
    // as "?".
    const std::string where = node.is_object() && node.contains("name") && node["name"].is_string()
                                  ? node["name"].get<std::string>()
                                  : std::string("?");
    if (!node.is_object()) Fail(file, where, "expected an object");
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find(OBJECT_KEYS.begin(), OBJECT_KEYS.end(), it.key()) == OBJECT_KEYS.end())
            Fail(file, where, "unknown key \"" + it.key() + "\"");

    Object* o = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string()) Fail(file, where, "template: expected a template path (text)");
        o = BuildTemplate(t->get<std::string>(), parent, file);
        // A missing template is logged and drops this node with its children, and the rest of the
        // scene still loads. Malformed data throws instead.
        if (!o) {
            engine.Log("Missing template '" + t->get<std::string>() + "' for object '" + where + "' in " +
                       file);
            return nullptr;
        }
    } else {
        // The name is required only here; an object made from a template can keep the template's
        // name.
        if (!node.contains("name") || !node["name"].is_string()) Fail(file, where, "name: expected text");
        o = &engine.GetScene().CreateUnbuilt(node["name"].get<std::string>(), parent);
    }
    // Runs after the template has been expanded, so the node's values win over the template's.
    ApplyPlacement(*o, node, file);
    if (auto c = node.find("components"); c != node.end()) LoadComponents(*o, *c, base, file);
    if (auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array()) Fail(file, o->Path(), "children: expected a list");
        for (const auto& child : *ch) BuildObject(child, o, base, file);
    }
    return o;
}

// A key that is absent leaves the object's current value, which is how a template's tag, position
// or scale survives when the node does not mention it. The name is set first, so later errors
// report the object under its new name.
void SceneLoader::ApplyPlacement(Object& o, const nlohmann::json& node, const std::string& file) {
    if (auto n = node.find("name"); n != node.end()) {
        if (!n->is_string()) Fail(file, o.Path(), "name: expected text");
        o.SetName(n->get<std::string>());
    }
    if (auto t = node.find("tag"); t != node.end()) {
        if (!t->is_string()) Fail(file, o.Path(), "tag: expected text");
        o.SetTag(t->get<std::string>());
    }
    if (auto a = node.find("active"); a != node.end()) {
        if (!a->is_boolean()) Fail(file, o.Path(), "active: expected true or false");
        o.activeSelf = a->get<bool>();
    }
    Transform& tr = o.GetTransform();
    if (auto p = node.find("position"); p != node.end())
        tr.SetLocalPosition(ReadVec3(*p, file, o.Path(), "position"));
    if (auto r = node.find("rotation"); r != node.end()) {
        // Angles are in degrees, in x, y, z order. The product turns the object about z first,
        // then x, then y; changing the order gives a different pose whenever more than one angle
        // is set. For example, [0, 90, 0] turns +Z to face +X.
        const glm::vec3 e = glm::radians(ReadVec3(*r, file, o.Path(), "rotation"));
        tr.SetLocalRotation(glm::angleAxis(e.y, glm::vec3(0, 1, 0)) *
                            glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
                            glm::angleAxis(e.z, glm::vec3(0, 0, 1)));
    }
    if (auto s = node.find("scale"); s != node.end()) tr.SetLocalScale(ReadVec3(*s, file, o.Path(), "scale"));
}

void SceneLoader::LoadComponents(Object& o, const nlohmann::json& list, Object* base,
                                 const std::string& file) {
    if (!list.is_array()) Fail(file, o.Path(), "components: expected a list");
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            Fail(file, o.Path(), "components: each entry needs a \"type\"");
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = engine.Registry().Find(typeName);
        if (!type) Fail(file, o.Path(), "unknown component \"" + typeName + "\"");
        // An entry for a type the template already has overrides that component's fields.
        Component* c = o.GetComponent(typeName);
        if (!c) c = &o.AddComponent(*type);
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (!en->is_boolean()) Fail(file, o.Path(), typeName + ".enabled: expected true or false");
            c->SetEnabled(en->get<bool>());
        }
        // The file in the site does more than label errors: BuildTemplate compares it to decide
        // which records belong to a template.
        DataSite site{file, o.Path(), typeName};
        FieldLoader loader{entry, site, &engine.GetResources(), {}};
        type->load(*c, loader);
        loader.CheckUnknown();
        // Fields an override sets are resolved from the override's file, not the template's.
        for (auto& earlier : pending)
            if (earlier.component == c)
                for (const auto& field : loader.seen) earlier.fields.erase(field);
        // Added after the erase loop, which would otherwise strip this record's own fields. If a
        // template sets "target" and "speed" and the scene's entry sets "target", the template's
        // record keeps "speed" and this one holds "target".
        pending.push_back({c, base, site, loader.seen});
    }
}

// Each record is looked up from its own starting point: the template's root when it has a base,
// the whole scene when it has none. One component can have several records, one for each entry
// that set fields on it.
void SceneLoader::ResolveAll() {
    Scene& scene = engine.GetScene();
    for (auto& p : pending) {
        RefResolver resolver{
            [&](const std::string& path) {
                // "." is always the object that holds the reference.
                if (path == ".") return &p.component->GetObject();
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
    for (Object* root : roots) engine.GetScene().Build(*root);
}

}  // namespace kolibri
