/*
 * Shows or hides the object's MeshRenderer to match one bool of its Animator, read once at start
 * and then followed through a listener.
 */
#include "platform/render/BoolVisibility.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace kolibri {

void BoolVisibility::Start() {
    Animator* animator = GetObject().GetComponent<Animator>();
    if (!animator)
        return GetEngine().Log("BoolVisibility on '" + GetObject().Path() + "' has no Animator to follow");
    Apply(animator->GetBool(parameter));
    animator->AddListener([this](const std::string& name, const Animator::Value& value) {
        // A value of another type gives null here and is ignored, even under the right name.
        if (const bool* b = std::get_if<bool>(&value); b && name == parameter) Apply(*b);
    });
}

void BoolVisibility::Apply(bool visible) {
    // Looked up on every call, so having no renderer is fine.
    if (auto* r = GetObject().GetComponent<MeshRenderer>()) r->SetEnabled(visible);
}

}  // namespace kolibri
