#include "frontend/AdLoader.h"

#include "ads/AdManager.h"
#include "platform/core/Engine.h"

namespace kolibri {

void AdLoader::Start() {
    if (Vantor::AdManager* manager = Vantor::AdManager::instance) {
        manager->LoadBannerOnStart();
        return;
    }
    // A manager made by an earlier loader that has not started yet is still the one manager.
    if (GetScene().FindComponent<Vantor::AdManager>()) return;
    GetEngine().Scenes().Instantiate(managerTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace kolibri
