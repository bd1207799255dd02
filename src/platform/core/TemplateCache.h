// Templates read once and then copied: the first instantiation of a template builds its objects from the
// file into a scene of their own that never runs; every instantiation copies those objects, fields and all,
// into the live scene. Filling the stands then reads no data at all.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kolibri {

class Engine;
class Object;
class Scene;

class TemplateCache {
  public:
    explicit TemplateCache(Engine& engine);
    ~TemplateCache();
    TemplateCache(const TemplateCache&) = delete;
    TemplateCache& operator=(const TemplateCache&) = delete;

    // A copy of the template under `parent` (or at the root), placed, its lifecycle not started yet;
    // nullptr when the template does not exist. Bad template data throws DataError, every time it is asked.
    Object* Copy(const std::string& templatePath, Object* parent, glm::vec3 position,
                 std::optional<glm::quat> rotation);
    // The objects one copy of the template makes; 0 when the template does not exist.
    std::size_t ObjectCount(const std::string& templatePath);

  private:
    struct Original {
        std::unique_ptr<Scene> scene;
        std::vector<const Object*> objects;  // the template's objects, parents before children
    };

    const Original* Find(const std::string& templatePath);
    Object& CopyTree(const Object& original, Object* parent, std::vector<Object*>& copies);

    Engine& engine;
    std::unordered_map<std::string, Original> originals;
};

}  // namespace kolibri
