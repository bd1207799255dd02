// The view the scene is drawn from: a perspective camera on its object's transform, looking along +z.
// Data only; the renderer reads it. The main camera is the first active, enabled one that draws to the
// screen; a camera with a target texture draws only into that picture.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderTexture.h"

namespace kolibri {

class Camera : public Component {
  public:
    float fov = 60.0f;  // vertical field of view, degrees
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    glm::vec4 background{0.2f, 0.3f, 0.45f, 1.0f};
    Ref<RenderTexture> targetTexture;
    // For the screen's camera: above 0, its frame is kept from one frame to the next and drawn again only
    // where it changed, and what moves while the view stands still (figures posing) that many times a
    // second; a view that moves is drawn at once. 0 draws every frame whole.
    float refreshRate = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("fov", fov);
        f("near", nearPlane);
        f("far", farPlane);
        f("background", background);
        f("targetTexture", targetTexture);
        f("refreshRate", refreshRate);
    }

    // A camera set to draw into a picture never becomes the screen's, even when its picture is missing.
    bool DrawsToScreen() const { return !targetTexture && targetTexture.Path().empty(); }
};

inline Camera* MainCamera(const Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (object->IsDestroyed()) continue;
        if (Camera* camera = object->GetComponent<Camera>();
            camera && camera->IsActiveAndEnabled() && camera->DrawsToScreen())
            return camera;
    }
    return nullptr;
}

}  // namespace kolibri
