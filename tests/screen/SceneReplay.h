// A scene run headless to the moment a screenshot of the window shows, with the same seed and store, so a
// screen test knows where the camera puts a figure and where the layout puts a UI element.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/ui/UiRect.h"

namespace kolibri {
class Engine;
class Object;
class Scene;
}  // namespace kolibri

namespace kolibri::test {

struct ReplayRun {
    std::string scene;
    double seconds = 0.0;
    std::uint64_t seed = 1;
    bool autoplay = false;                          // the bot plays, as with the window's --autoplay
    std::function<void(SettingsStore&)> prepare{};  // writes the saved state the window's data folder holds
};

class SceneReplay {
  public:
    explicit SceneReplay(const ReplayRun& run);
    ~SceneReplay();
    SceneReplay(const SceneReplay&) = delete;
    SceneReplay& operator=(const SceneReplay&) = delete;

    Engine& GetEngine() const { return *engine; }
    Scene& GetScene() const;
    // Screen pixels of a world point seen through the main camera, y from the top as in the PNG.
    glm::vec2 Project(glm::vec3 world) const;
    // Where the layout puts a UI element on the screen; empty when it is not laid out.
    UiRect Rect(const Object& element) const;

  private:
    // Declared first so it outlives the engine that holds it.
    SettingsStore store{SettingsStore::IN_MEMORY};
    std::unique_ptr<Engine> engine;
};

}  // namespace kolibri::test
