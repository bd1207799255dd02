/*
 * Binds eight component classes to text names in the registry it is handed, and keeps no state of
 * its own.
 */
#include "progression/ProgressionComponents.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureSlot.h"
#include "progression/Cup.h"
#include "progression/DanceScene.h"
#include "progression/DanceSetup.h"
#include "progression/ModifyOutfit.h"
#include "progression/OutfitGenerator.h"
#include "progression/PlayerShop.h"
#include "progression/Visitor.h"
#include "progression/VisitorSpawner.h"

namespace kolibri {

// Each text is the name scene data uses, so it must stay the same even if the class is renamed.
// DanceScene.h and PlayerShop.h only forward-declare types such as Label, so the full headers are
// included above for the templates instantiated here.
void RegisterProgressionComponents(ComponentRegistry& registry) {
    registry.Add<VisitorSpawner>("VisitorSpawner");
    registry.Add<Visitor>("Visitor");
    registry.Add<DanceScene>("DanceScene");
    registry.Add<DanceSetup>("DanceSetup");
    registry.Add<Cup>("Cup");
    registry.Add<ModifyOutfit>("ModifyOutfit");
    registry.Add<OutfitGenerator>("OutfitGenerator");
    registry.Add<PlayerShop>("PlayerShop");
}

}  // namespace kolibri
