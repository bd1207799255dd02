#include "ads/AdComponents.h"

#include "ads/AdCtrlUI.h"
#include "ads/AdManager.h"
#include "ads/AdUI.h"
#include "ads/CommonController.h"
#include "ads/adapters/AdMobUnit.h"
#include "ads/adapters/AppLovUnit.h"
#include "ads/adapters/IronSourceUnit.h"
#include "platform/core/ComponentRegistry.h"

namespace Vantor {

void RegisterAdComponents(kolibri::ComponentRegistry& registry) {
    registry.Add<AdManager>("AdManager");
    registry.Add<AdUI>("AdUI");
    registry.Add<CommonController>("CommonController");
    registry.Add<AdCtrlUI>("AdCtrlUI");
    registry.Add<AdTestButton>("AdTestButton");
    registry.Add<AdMobUnit>("AdMobUnit");
    registry.Add<AppLovUnit>("AppLovUnit");
    registry.Add<IronSourceUnit>("IronSourceUnit");
}

}  // namespace Vantor
