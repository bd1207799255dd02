/*
 * Makes the adapters known to the component registry under fixed names.
 */
#include "ads/adapters/AdapterComponents.h"

#include "ads/adapters/AdColonyUnit.h"
#include "ads/adapters/AdMobUnit.h"
#include "ads/adapters/AppLovUnit.h"
#include "ads/adapters/EngineAdUnit.h"
#include "ads/adapters/FaceBookAdUnit.h"
#include "ads/adapters/IronSourceUnit.h"
#include "ads/adapters/vungleUnit.h"
#include "platform/core/ComponentRegistry.h"

namespace Vantor {

// Each name equals its class name, including the lower-case start of vungleUnit. A new adapter
// needs its own line here to be registered along with the others.
void RegisterAdapterComponents(kolibri::ComponentRegistry& registry) {
    registry.Add<AdMobUnit>("AdMobUnit");
    registry.Add<AppLovUnit>("AppLovUnit");
    registry.Add<IronSourceUnit>("IronSourceUnit");
    registry.Add<vungleUnit>("vungleUnit");
    registry.Add<AdColonyUnit>("AdColonyUnit");
    registry.Add<FaceBookAdUnit>("FaceBookAdUnit");
    registry.Add<EngineAdUnit>("EngineAdUnit");
}

}  // namespace Vantor
