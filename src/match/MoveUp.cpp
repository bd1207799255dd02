/*
 * Moves the object along its rotated up axis, scaled by frame time so speed is independent of
 * frame rate.
 */
#include "match/MoveUp.h"

#include "platform/core/Engine.h"

namespace kolibri {

void MoveUp::Update() {
    Transform& t = GetTransform();
    const glm::vec3 up = t.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    t.SetPosition(t.Position() + up * speed * static_cast<float>(GetEngine().GetTime().DeltaTime()));
}

}  // namespace kolibri
