/*
 * Adds the ad layer's manager, panels, controllers and AdMob unit to the registry it is given,
 * each under a string equal to its class name.
 */
#include "ads/AdComponents.h"

#include "ads/AdCtrlUI.h"
#include "ads/AdManager.h"
#include "ads/AdUI.h"
#include "ads/CommonController.h"
#include "ads/adapters/AdMobUnit.h"
#include "platform/core/ComponentRegistry.h"

namespace Vantor {

void RegisterAdComponents(kolibri::ComponentRegistry& registry) {
    registry.Add<AdManager>("AdManager");
    registry.Add<AdUI>("AdUI");
    registry.Add<CommonController>("CommonController");
    registry.Add<AdCtrlUI>("AdCtrlUI");
    registry.Add<AdTestButton>("AdTestButton");
    registry.Add<AdMobUnit>("AdMobUnit");
}

}  // namespace Vantor
