// Builds objects from scene and template JSON. An object is
//   { "name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
//     "template" (copy a template here; "components" then override its fields),
//     "components": [ { "type": "GameManager", "pointsToWin": 3, ... } ], "children": [ ... ] }
// References in a scene file are paths from the scene root; in a template, paths from the template's root.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"

namespace kolibri {

class Component;
class Engine;
class Object;
class Scene;

class SceneLoader {
  public:
    // Builds into `scene`: the live scene, or one that only holds templates.
    SceneLoader(Engine& engine, Scene& scene) : engine(engine), scene(scene) {}

    // Adds the scene file's objects to the scene and starts their lifecycle.
    void LoadScene(const std::string& sceneName);
    // Builds a template's objects at the scene's root with their references found, without starting their
    // lifecycle; nullptr when the template does not exist.
    Object* LoadTemplate(const std::string& templatePath);

  private:
    struct Pending {
        Component* component;
        Object* base;  // nullptr: paths from the scene root
        DataSite site;
        std::vector<std::string> fields;
    };

    Object* BuildObject(JsonReader node, Object* parent, Object* base);
    Object* BuildTemplate(const std::string& path, Object* parent, const std::string& referringFile);
    void LoadComponents(Object& o, const JsonReader& list, Object* base);
    void ApplyPlacement(Object& o, JsonReader& node);
    void ResolveAll();
    void Build(const std::vector<Object*>& roots);

    // Far above what any scene or template needs (the deepest has 6 levels, templates included).
    static constexpr int MAX_NESTING = 64;

    Engine& engine;
    Scene& scene;
    int nesting = 0;        // objects being built, one inside the other
    std::size_t built = 0;  // objects this load has made, templates included
    std::vector<Pending> pending;
    std::vector<std::string> templateStack;  // guards against a template that contains itself
};

}  // namespace kolibri
