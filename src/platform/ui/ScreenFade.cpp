#include "platform/ui/ScreenFade.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiLayout.h"

namespace kolibri {

bool ScreenFade::Showing(const Scene& scene) {
    bool any = false;
    for (const auto& o : scene.Objects())
        any = any || (!o->IsDestroyed() && o->ActiveInHierarchy() && o->GetComponent<ScreenFade>());
    if (!any) return false;
    // Only a layout knows an element's opacity through its groups and animations.
    const UiLayout layout = UiLayout::Compute(scene, scene.GetEngine().GetInput().ScreenSize());
    for (const UiNode& n : layout.Nodes())
        if (n.object->GetComponent<ScreenFade>()) return true;
    return false;
}

}  // namespace kolibri
