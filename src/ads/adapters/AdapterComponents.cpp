#include "ads/adapters/AdapterComponents.h"

#include "ads/adapters/AdMobUnit.h"
#include "platform/core/ComponentRegistry.h"

namespace Vantor {

void RegisterAdapterComponents(kolibri::ComponentRegistry& registry) {
    registry.Add<AdMobUnit>("AdMobUnit");
}

}  // namespace Vantor
