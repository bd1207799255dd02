#include "frontend/FrontendComponents.h"

#include "frontend/AccountInfo.h"
#include "frontend/AdLoader.h"
#include "frontend/DontDestroyOnLoad.h"
#include "frontend/MusicPlayer.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/InputField.h"

namespace kolibri {

void RegisterFrontendComponents(ComponentRegistry& registry) {
    registry.Add<MusicRotation>("MusicRotation");
    registry.Add<MusicPlayer>("MusicPlayer");
    registry.Add<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.Add<AdLoader>("AdLoader");
    registry.Add<AccountInfo>("AccountInfo");
}

}  // namespace kolibri
