/*
 * Switches scenes and places template copies in the running one. A requested load only leaves a
 * name in `pending`; ApplyPending later hands it to LoadNow, which unloads, loads and then tells
 * the listeners. Instantiate checks everything that can refuse a copy before it makes the first
 * object.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace kolibri {

int SceneManager::IndexOf(const std::string& name) const {
    auto it = std::find(buildList.begin(), buildList.end(), name);
    // A name listed twice gives its first index.
    return it == buildList.end() ? -1 : static_cast<int>(it - buildList.begin());
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        engine.Log("No scene at build index " + std::to_string(buildIndex));
        return;
    }
    pending = buildList[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::LoadNow(const std::string& name) {
    // Cleared before the load, so that a request made while the new objects wake up is kept for
    // the next ApplyPending, and a load that throws is not tried again.
    pending.reset();
    full = false;
    engine.GetScene().UnloadForSceneChange();
    current = name;
    SceneLoader(engine, engine.GetScene()).LoadScene(name);
    for (auto& listener : loadListeners) listener();
    engine.GetTrace().Write("scene", {{"name", name}, {"index", IndexOf(name)}});
}

void SceneManager::ApplyPending() {
    if (!pending) return;
    // A copy, because LoadNow resets `pending` while it still needs the name.
    const std::string name = *pending;
    LoadNow(name);
}

Object* SceneManager::Instantiate(const Prefab& prefab, glm::vec3 position, std::optional<glm::quat> rotation,
                                  Object* parent) {
    const std::size_t size = templates.ObjectCount(prefab.path);
    if (size == 0) {
        engine.Log("Missing template '" + prefab.path + "' in resources");
        return nullptr;
    }
    // A point beyond float range (data that sums to infinity) would take the copy out of every rule.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        engine.Log("Template '" + prefab.path + "' not placed: its position is not finite");
        return nullptr;
    }
    // The whole template must fit, so no copy is left half made: with a limit of 100 and 95
    // objects present, a template of 5 is placed and one of 6 is refused.
    if (engine.GetScene().Objects().size() + size > MAX_SCENE_OBJECTS) {
        if (!full)
            engine.Log("The scene is full (" + std::to_string(MAX_SCENE_OBJECTS) +
                       " objects): no more copies of '" + prefab.path + "' or any other template");
        full = true;
        return nullptr;
    }
    // Never null here, as the count above was not 0. Build comes after it, so that Awake sees the
    // final position and references.
    Object* o = templates.Copy(prefab.path, parent, position, rotation);
    engine.GetScene().Build(*o);
    if (engine.GetTrace().Enabled()) engine.GetTrace().Write("create", {{"obj", o->Path()}});
    return o;
}

}  // namespace kolibri
