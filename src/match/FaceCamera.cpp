#include "match/FaceCamera.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace kolibri {

void FaceCamera::LateUpdate() {
    const Camera* camera = MainCamera(GetScene());
    if (!camera) return;
    const glm::vec3 own = GetTransform().Position();
    // The camera mirrored through this object: looking there is looking at the camera.
    GetTransform().LookAt(2.0f * camera->GetTransform().Position() - own);
}

}  // namespace kolibri
