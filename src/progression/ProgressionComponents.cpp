#include "progression/ProgressionComponents.h"

#include "platform/anim/Animator.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Label.h"
#include "progression/DanceScene.h"
#include "progression/ModifyOutfit.h"
#include "progression/OutfitGenerator.h"
#include "progression/PlayerShop.h"
#include "progression/Visitor.h"
#include "progression/VisitorSpawner.h"

namespace kolibri {

void RegisterProgressionComponents(ComponentRegistry& registry) {
    registry.Add<VisitorSpawner>("VisitorSpawner");
    registry.Add<Visitor>("Visitor");
    registry.Add<DanceScene>("DanceScene");
    registry.Add<ModifyOutfit>("ModifyOutfit");
    registry.Add<OutfitGenerator>("OutfitGenerator");
    registry.Add<PlayerShop>("PlayerShop");
}

}  // namespace kolibri
