// Stepping a scene headless the way the window steps it, and reading the camera and the layout afterwards.
#include "screen/SceneReplay.h"

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/Autoplay.h"
#include "frontend/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

SceneReplay::SceneReplay(const ReplayRun& run)
    : engine(std::make_unique<Engine>(KOLIBRI_ASSETS_DIR, run.seed)) {
    // The window draws every frame, and spectators only animate while something draws: without this the
    // figures would stand elsewhere than in the screenshot.
    engine->SetDrawn(true);
    engine->SetQuiet(true);
    engine->SetStore(&store);
    if (run.prepare) run.prepare(store);
    ConfigureGame(*engine);
    engine->Scenes().LoadNow(run.scene);
    Autoplay bot(run.seed);
    for (int i = 0; i < static_cast<int>(run.seconds / STEP_SECONDS + 0.5); ++i) {
        if (run.autoplay) bot.BeforeFrame(*engine);
        engine->Step(STEP_SECONDS);
    }
}

SceneReplay::~SceneReplay() = default;

Scene& SceneReplay::GetScene() const {
    return engine->GetScene();
}

glm::vec2 SceneReplay::Project(glm::vec3 world) const {
    const Camera& camera = *MainCamera(engine->GetScene());
    const Transform& t = camera.GetTransform();
    const glm::vec3 eye = t.Position();
    const glm::mat4 view =
        glm::lookAt(eye, eye + t.Rotation() * glm::vec3(0, 0, 1), t.Rotation() * glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(glm::radians(camera.fov), DESIGN_SIZE.x / DESIGN_SIZE.y,
                                            camera.nearPlane, camera.farPlane);
    const glm::vec4 clip = proj * view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * DESIGN_SIZE.x, (0.5f - ndc.y * 0.5f) * DESIGN_SIZE.y};
}

UiRect SceneReplay::Rect(const Object& element) const {
    const UiLayout layout = UiLayout::Compute(engine->GetScene(), DESIGN_SIZE);
    const UiNode* node = layout.Find(element);
    return node ? node->rect : UiRect{};
}

}  // namespace kolibri::test
