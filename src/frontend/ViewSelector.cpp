/*
 * Start binds each tab button to a method by name; both methods end in ShowAchievements.
 */
#include "frontend/ViewSelector.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace kolibri {

void ViewSelector::Start() {
    if (AchievementViewButton) AchievementViewButton->onClick.push_back({&GetObject(), "Achievement", {}});
    if (OtherViewButton) OtherViewButton->onClick.push_back({&GetObject(), "OtherView", {}});
    ShowAchievements(true);
}

// One flag drives both panels with opposite values, so they are never both switched on here.
void ViewSelector::ShowAchievements(bool value) {
    if (AchievementViewPanel) AchievementViewPanel->SetActive(value);
    if (OtherViewPanel) OtherViewPanel->SetActive(!value);
}

}  // namespace kolibri
