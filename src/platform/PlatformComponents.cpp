/*
 * Binds the engine's component classes to text names in a registry handed in by the caller. One
 * function makes one Add call per class, and each name is spelled exactly like its class. Nothing
 * is kept here: the header only forward-declares the registry, so a caller pulls in none of the
 * component headers below.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BoolVisibility.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/FollowJoint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Spinner.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiEventSystem.h"

namespace kolibri {

// Each class is a template argument and its name a plain literal, and the compiler does not check
// one against the other. Renaming a class therefore leaves its registered name as it was, and a
// new component needs both its include above and its own line here.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Add<Collider>("Collider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<Animator>("Animator");
    registry.Add<BoolVisibility>("BoolVisibility");
    registry.Add<Particles>("Particles");
    registry.Add<AudioSource>("AudioSource");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<FollowJoint>("FollowJoint");
    registry.Add<Camera>("Camera");
    registry.Add<Environment>("Environment");
    registry.Add<RenderTexture>("RenderTexture");
    registry.Add<Label>("Label");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Shadow>("Shadow");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Slider>("Slider");
    registry.Add<InputField>("InputField");
    registry.Add<PictureSlot>("PictureSlot");
    registry.Add<RectMask>("RectMask");
    registry.Add<ScreenFade>("ScreenFade");
    registry.Add<Spinner>("Spinner");
    registry.Add<UiAnimation>("UiAnimation");
    registry.Add<UiEventSystem>("UiEventSystem");
    registry.Add<ValueTween>("ValueTween");
}

}  // namespace kolibri
