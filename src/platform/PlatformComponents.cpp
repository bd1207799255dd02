#include "platform/PlatformComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/BoolVisibility.h"
#include "platform/anim/Particles.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace kolibri {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Add<Collider>("Collider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<Animator>("Animator");
    registry.Add<BoolVisibility>("BoolVisibility");
    registry.Add<Particles>("Particles");
    registry.Add<AudioSource>("AudioSource");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Camera>("Camera");
    registry.Add<Environment>("Environment");
    registry.Add<Label>("Label");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
}

}  // namespace kolibri
