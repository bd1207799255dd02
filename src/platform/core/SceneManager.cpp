/*
 * Holds at most one requested scene change and carries it out when ApplyPending is called, so code
 * that asks for a scene is not destroyed while it still runs. A later request replaces an earlier
 * one, and an index outside the build list is logged and leaves any earlier request standing.
 * Instantiate copies a cached template, already placed, and only then starts its lifecycle.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace kolibri {

int SceneManager::IndexOf(const std::string& name) const {
    auto it = std::find(buildList.begin(), buildList.end(), name);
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
    // Cleared before loading, so a request made by the new scene's Awake survives for the next
    // ApplyPending.
    pending.reset();
    engine.GetScene().UnloadForSceneChange();
    current = name;
    SceneLoader(engine, engine.GetScene()).LoadScene(name);
    for (auto& listener : loadListeners) listener();
    engine.GetTrace().Write("scene", {{"name", name}, {"index", IndexOf(name)}});
}

void SceneManager::ApplyPending() {
    if (!pending) return;
    // A copy, because LoadNow resets `pending` while still using the name it was given.
    const std::string name = *pending;
    LoadNow(name);
}

Object* SceneManager::Instantiate(const Prefab& prefab, glm::vec3 position, std::optional<glm::quat> rotation,
                                  Object* parent) {
    Object* o = templates.Copy(prefab.path, parent, position, rotation);
    if (!o) {
        engine.Log("Missing template '" + prefab.path + "' in resources");
        return nullptr;
    }
    engine.GetScene().Build(*o);
    if (engine.GetTrace().Enabled()) engine.GetTrace().Write("create", {{"obj", o->Path()}});
    return o;
}

}  // namespace kolibri
