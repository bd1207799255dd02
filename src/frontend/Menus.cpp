/*
 * Moves the menu between the theme selection, a theme's menu and its section panels by switching
 * objects on and off. Start links each button that is set to a handler by name, and the handlers
 * end in OpenTheme, OpenSection or BackButton. No field records the current screen: it is simply
 * whichever objects are active. BackButton also empties the loading bar, so that the next press of
 * play can run it again.
 */
#include "frontend/Menus.h"

#include <string>
#include <utility>

#include "frontend/LoadingScript.h"
#include "frontend/Show.h"
#include "frontend/StartScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace kolibri {

// The texts here must match those in the wiring table of Start letter for letter, including the
// lower-case "darkDailyRewards".
void Menus::Methods(MethodTable<Menus>& m) {
    m("OpenDarkTheme", &Menus::OpenDarkTheme);
    m("OpenLightTheme", &Menus::OpenLightTheme);
    m("BackButton", &Menus::BackButton);
    m("LightStore", &Menus::LightStore);
    m("DarkStore", &Menus::DarkStore);
    m("LightMaps", &Menus::LightMaps);
    m("DarkMaps", &Menus::DarkMaps);
    m("LightItems", &Menus::LightItems);
    m("DarkItems", &Menus::DarkItems);
    m("LightMessages", &Menus::LightMessages);
    m("DarkMessages", &Menus::DarkMessages);
    m("LightRanking", &Menus::LightRanking);
    m("DarkRanking", &Menus::DarkRanking);
    m("LightSettings", &Menus::LightSettings);
    m("DarkSettings", &Menus::DarkSettings);
    m("LightMission", &Menus::LightMission);
    m("DarkMission", &Menus::DarkMission);
    m("LightAchievements", &Menus::LightAchievements);
    m("DarkAchievements", &Menus::DarkAchievements);
    m("LightLevelSelect", &Menus::LightLevelSelect);
    m("DarkLevelSelect", &Menus::DarkLevelSelect);
    m("LightDailyRewards", &Menus::LightDailyRewards);
    m("darkDailyRewards", &Menus::darkDailyRewards);
    m("LightLogin", &Menus::LightLogin);
    m("DarkLogin", &Menus::DarkLogin);
}

void Menus::Start() {
    // Holds pointers to the Ref members, so the table copies no reference and an unset button can
    // be told apart in the loop below.
    const std::pair<Ref<Button>*, const char*> wiring[] = {
        {&DarkButton, "OpenDarkTheme"},
        {&LightButton, "OpenLightTheme"},
        {&lightStoreButton, "LightStore"},
        {&darkStoreButton, "DarkStore"},
        {&lightMapsButton, "LightMaps"},
        {&darkMapsButton, "DarkMaps"},
        {&lightItemsButton, "LightItems"},
        {&darkItemsButton, "DarkItems"},
        {&lightMessagesButton, "LightMessages"},
        {&darkMessagesButton, "DarkMessages"},
        {&lightRankingButton, "LightRanking"},
        {&darkRankingButton, "DarkRanking"},
        {&lightSettingsButton, "LightSettings"},
        {&darkSettingsButton, "DarkSettings"},
        {&lightMissionButton, "LightMission"},
        {&darkMissionButton, "DarkMission"},
        {&lightAchievementsButton, "LightAchievements"},
        {&darkAchievementsButton, "DarkAchievements"},
        {&lightLevelSelectButton, "LightLevelSelect"},
        {&darkLevelSelectButton, "DarkLevelSelect"},
        {&lightRewardsButton, "LightDailyRewards"},
        {&darkRewardsButton, "darkDailyRewards"},
        {&lightLoginButton, "LightLogin"},
        {&darkLoginButton, "DarkLogin"},
        {&BackToDemoSelectButton, "BackButton"},
    };
    // An entry names this object and a method, with no argument; buttons the scene leaves out are
    // skipped.
    for (const auto& [button, method] : wiring)
        if (*button) (*button)->onClick.push_back({&GetObject(), method, {}});
    // Nothing to go back to until OpenTheme has run.
    Show(backButton, false);
}

// Leaves the other theme's menu as it is; BackButton hides both, so a change of theme passes
// through it.
void Menus::OpenTheme(const Ref<Object>& menu) {
    Show(DemoSelect, false);
    Show(menu, true);
    if (startScript) Show(startScript->gemsAndCoin, true);
    Show(backButton, true);
}

// Only shows objects; it does not hide a panel opened earlier.
void Menus::OpenSection(const Ref<Object>& panel, std::string_view logLine) {
    Show(Panel, true);
    Show(panel, true);
    if (!logLine.empty()) GetEngine().Log(std::string(logLine));
}

void Menus::BackButton() {
    // The loading routine tests the slider but counts in loadValue. With the slider left at 100
    // its loop would end at once, and with loadValue left at 100 the first step would go to 100.5
    // instead of 0.5.
    if (loadingScript) {
        if (loadingScript->loadingProgress) loadingScript->loadingProgress->SetValue(0.0f);
        loadingScript->loadValue = 0.0f;
    }
    Show(DemoSelect, true);
    Show(MenuLight, false);
    Show(MenuDark, false);
    // Undoes the gemsAndCoin display of OpenTheme and keeps the starting page hidden, so the user
    // lands on the theme selection.
    if (startScript) {
        Show(startScript->gemsAndCoin, false);
        Show(startScript->startingPage, false);
    }
    Show(backButton, false);
}

}  // namespace kolibri
