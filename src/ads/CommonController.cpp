/*
 * Polls the ad manager on a timer and copies its figures into the widget. Start hides the icons
 * and the count and arms the timer, Update calls UpdateUI once the time has passed, and UpdateUI
 * leaves the widget as it was while the manager or its curAdData is absent.
 */
#include "ads/CommonController.h"

#include "ads/AdManager.h"
#include "platform/core/Engine.h"

namespace Vantor {

void CommonController::OnDestroy() {
    Release();
}

int CommonController::RatingIcon(int ipRating) {
    if (ipRating >= HIGH_RATING) return 2;
    if (ipRating >= MIDDLE_RATING) return 1;
    return 0;
}

void CommonController::Start() {
    Take();
    for (const auto& icon : ipRatingIcons)
        if (icon) icon->SetActive(false);
    if (adsLeft) adsLeft->GetObject().SetActive(false);
    timer = GetEngine().GetTime().Now() + REFRESH_SECONDS;
}

void CommonController::Update() {
    const double now = GetEngine().GetTime().Now();
    // Started at 10.0, the widget first refreshes in the first Update after 13.0; if that runs at
    // 13.02, the next refresh comes after 16.02.
    if (timer >= now) return;
    UpdateUI();
    timer = now + REFRESH_SECONDS;
}

void CommonController::UpdateUI() {
    AdManager* manager = AdManager::instance;
    if (!manager || !manager->curAdData) return;
    for (const auto& icon : ipRatingIcons)
        if (icon) icon->SetActive(false);
    const std::size_t shown = static_cast<std::size_t>(RatingIcon(manager->curAdData->ipRating));
    // With only two icons in the list, a rating of 9 gives index 2 and no icon is shown.
    if (shown < ipRatingIcons.size() && ipRatingIcons[shown]) ipRatingIcons[shown]->SetActive(true);
    const std::string count = std::to_string(manager->totalAdLeft);
    const bool available = manager->rewardAvailable();
    if (adsLeft) {
        adsLeft->SetText(available ? "(" + count + ")" : count);
        adsLeft->GetObject().SetActive(true);
    }
}

}  // namespace Vantor
