#include "progression/DanceScene.h"

#include "ads/AdManager.h"
#include "match/MatchInfo.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace kolibri {

void DanceScene::Start() {
    if (bonusButton) bonusButton->SetActive(false);
    MatchInfo* info = GetScene().FindComponent<MatchInfo>();
    if (!info) return;
    if (bonusButton) bonusButton->SetActive(info->won);
    if (resultLabel) resultLabel->SetText(info->won ? "You won!" : "You lost");
    if (scoreLabel) scoreLabel->SetText(info->scoreText);
    GetScene().Destroy(info->GetObject());
}

}  // namespace kolibri

namespace kolibri {

void DanceScene::Continue() {
    Leave(nextScene);
}

void DanceScene::LoadBonus() {
    // Once: a second press while the ad runs changes nothing.
    if (bonusRequested || leaving) return;
    bonusRequested = true;
    Vantor::AdManager* ads = Vantor::AdManager::instance;
    if (ads && ads->rewardAvailable()) {
        ads->Owner(&GetObject());
        ads->ShowRewardAd();
        return;
    }
    Leave(bonusScene);
}

void DanceScene::OnAdClose() {
    Leave(bonusScene);
}

void DanceScene::Leave(const std::string& scene) {
    if (leaving) return;
    leaving = true;
    GetEngine().Scenes().LoadScene(scene);
}

}  // namespace kolibri
