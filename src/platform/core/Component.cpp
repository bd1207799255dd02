/*
 * Components reach the scene and engine through their owning object, so these calls need object to
 * be set. Enabling and routines are forwarded to the scene, which runs the callbacks.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

Transform& Component::GetTransform() const {
    return object->GetTransform();
}
Scene& Component::GetScene() const {
    return object->GetScene();
}
Engine& Component::GetEngine() const {
    return object->GetScene().GetEngine();
}

bool Component::DerivesFrom(TypeId id) const {
    return type->Is(id);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && object->ActiveInHierarchy() && !object->IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Taken before the flag changes; a component on an unbuilt or inactive object changes its flag
    // without activation calls.
    const bool live = object->built && object->ActiveInHierarchy();
    // Deactivated runs while enabled is still true, whereas Activated below runs once it is
    // already true again.
    if (live && !value) GetScene().Deactivated(*this, false);
    enabled = value;
    GetScene().TreeChanged();
    if (live && value) GetScene().Activated(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetScene().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    GetScene().StopRoutine(id);
}
void Component::StopAllRoutines() {
    GetScene().StopRoutines(*this);
}

}  // namespace kolibri
