// Scene changes: a build list of scene names; a load by name or index takes effect at the end of the frame
// and replaces every object that is not kept across loads.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TemplateCache.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Engine;
class Object;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine(engine), templates(engine) {}

    void SetBuildList(std::vector<std::string> names) { buildList = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList; }
    int IndexOf(const std::string& name) const;

    void LoadScene(const std::string& name) { pending = name; }
    void LoadScene(int buildIndex);
    bool HasPending() const { return pending.has_value(); }
    // Replaces the scene now; throws DataError for a missing or bad scene file.
    void LoadNow(const std::string& name);
    // End of frame: applies a pending load (throws DataError like LoadNow).
    void ApplyPending();

    const std::string& CurrentName() const { return current; }
    // Runs after every scene load, once its objects are built (tools apply field overrides here).
    void AddLoadListener(std::function<void()> listener) { loadListeners.push_back(std::move(listener)); }
    int CurrentIndex() const { return IndexOf(current); }

    // Copies a template into the scene; logs a warning and returns nullptr when it is missing, the position
    // is not finite or the scene holds MAX_SCENE_OBJECTS (said once per scene).
    Object* Instantiate(const Prefab& prefab, glm::vec3 position,
                        std::optional<glm::quat> rotation = std::nullopt, Object* parent = nullptr);

    // The objects one copy of the template makes; 0 when it does not exist.
    std::size_t TemplateSize(const Prefab& prefab) { return templates.ObjectCount(prefab.path); }

  private:
    Engine& engine;
    TemplateCache templates;
    std::vector<std::string> buildList;
    std::optional<std::string> pending;
    std::string current;
    bool full = false;  // the scene has refused a copy for want of room
    std::vector<std::function<void()>> loadListeners;
};

}  // namespace kolibri
