// The menu shell: the choice between the light and the dark theme, each theme's section buttons that open
// their panels over the shared backdrop, and the back button to the theme selection.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace kolibri {

// Named only for the Ref members below; Menus.cpp includes the full types because BackButton and
// OpenTheme reach into them.
class LoadingScript;
class StartScript;

// Each of the eleven sections exists twice, light and dark, as a panel, a button and a handler. A
// new section needs all three for both themes, plus its lines in Fields, in Methods and in the
// wiring table of Start.
class Menus : public Component {
  public:
    // Section panels, each shown by the handler of its theme and section. The rewards pair is
    // opened by LightDailyRewards and darkDailyRewards, whose names differ from the members.
    Ref<Object> lightStore, darkStore, lightMaps, darkMaps, lightItems, darkItems, lightMessages,
        darkMessages, lightRanking, darkRanking, lightSettings, darkSettings, lightMission, darkMission,
        lightAchievements, darkAchievements, lightLevelSelect, darkLevelSelect, lightRewards, darkRewards,
        lightLogin, darkLogin;
    // Start adds one click entry to each of these that is set; an unset one is left out without an
    // error.
    Ref<Button> lightStoreButton, darkStoreButton, lightMapsButton, darkMapsButton, lightItemsButton,
        darkItemsButton, lightMessagesButton, darkMessagesButton, lightRankingButton, darkRankingButton,
        lightSettingsButton, darkSettingsButton, lightMissionButton, darkMissionButton,
        lightAchievementsButton, darkAchievementsButton, lightLevelSelectButton, darkLevelSelectButton,
        lightRewardsButton, darkRewardsButton, lightLoginButton, darkLoginButton;
    // BackToDemoSelectButton takes the click that runs BackButton, while backButton below is the
    // object that is shown and hidden with it.
    Ref<Button> DarkButton, LightButton, BackToDemoSelectButton;
    // DemoSelect is the theme selection and Panel the backdrop shared by the sections of both
    // themes.
    Ref<Object> DemoSelect, MenuDark, MenuLight, Panel, backButton;
    // Needed by BackButton to empty the bar; when unset, the rest of the way back still runs.
    Ref<LoadingScript> loadingScript;
    // Gives access to gemsAndCoin and startingPage, which belong to the starting page's component.
    Ref<StartScript> startScript;

    template <class F>
    void Fields(F& f) {
        // Each key repeats its member's name, so renaming a key also means changing the scene data
        // that uses it.
        f("lightStore", lightStore);
        f("darkStore", darkStore);
        f("lightMaps", lightMaps);
        f("darkMaps", darkMaps);
        f("lightItems", lightItems);
        f("darkItems", darkItems);
        f("lightMessages", lightMessages);
        f("darkMessages", darkMessages);
        f("lightRanking", lightRanking);
        f("darkRanking", darkRanking);
        f("lightSettings", lightSettings);
        f("darkSettings", darkSettings);
        f("lightMission", lightMission);
        f("darkMission", darkMission);
        f("lightAchievements", lightAchievements);
        f("darkAchievements", darkAchievements);
        f("lightLevelSelect", lightLevelSelect);
        f("darkLevelSelect", darkLevelSelect);
        f("lightRewards", lightRewards);
        f("darkRewards", darkRewards);
        f("lightLogin", lightLogin);
        f("darkLogin", darkLogin);
        // Button keys differ from the panel keys above only by the ending "Button".
        f("lightStoreButton", lightStoreButton);
        f("darkStoreButton", darkStoreButton);
        f("lightMapsButton", lightMapsButton);
        f("darkMapsButton", darkMapsButton);
        f("lightItemsButton", lightItemsButton);
        f("darkItemsButton", darkItemsButton);
        f("lightMessagesButton", lightMessagesButton);
        f("darkMessagesButton", darkMessagesButton);
        f("lightRankingButton", lightRankingButton);
        f("darkRankingButton", darkRankingButton);
        f("lightSettingsButton", lightSettingsButton);
        f("darkSettingsButton", darkSettingsButton);
        f("lightMissionButton", lightMissionButton);
        f("darkMissionButton", darkMissionButton);
        f("lightAchievementsButton", lightAchievementsButton);
        f("darkAchievementsButton", darkAchievementsButton);
        f("lightLevelSelectButton", lightLevelSelectButton);
        f("darkLevelSelectButton", darkLevelSelectButton);
        f("lightRewardsButton", lightRewardsButton);
        f("darkRewardsButton", darkRewardsButton);
        f("lightLoginButton", lightLoginButton);
        f("darkLoginButton", darkLoginButton);
        // These keys start with a capital, unlike the section keys.
        f("DarkButton", DarkButton);
        f("LightButton", LightButton);
        f("BackToDemoSelectButton", BackToDemoSelectButton);
        f("DemoSelect", DemoSelect);
        f("MenuDark", MenuDark);
        f("MenuLight", MenuLight);
        f("Panel", Panel);
        // Refers to the object to show and hide, not to the BackToDemoSelectButton component.
        f("backButton", backButton);
        f("loadingScript", loadingScript);
        f("startScript", startScript);
    }

    // Lists the handlers that can be called by name; a click entry reaches its handler through
    // this text.
    static void Methods(MethodTable<Menus>& m);

    void Start() override;

    // The themes differ only in the menu passed on; hiding the selection and showing the back
    // button are common to both.
    void OpenDarkTheme() { OpenTheme(MenuDark); }
    void OpenLightTheme() { OpenTheme(MenuLight); }
    void BackButton();

    // An empty log text makes OpenSection write nothing, whereas DarkStore logs " Store".
    void LightStore() { OpenSection(lightStore, {}); }
    void DarkStore() { OpenSection(darkStore, " Store"); }
    void LightMaps() { OpenSection(lightMaps, " Maps"); }
    void DarkMaps() { OpenSection(darkMaps, " Maps"); }
    void LightItems() { OpenSection(lightItems, " Items"); }
    void DarkItems() { OpenSection(darkItems, " Items"); }
    void LightMessages() { OpenSection(lightMessages, " Messages"); }
    void DarkMessages() { OpenSection(darkMessages, " Messages"); }
    void LightRanking() { OpenSection(lightRanking, " Ranking"); }
    void DarkRanking() { OpenSection(darkRanking, " Ranking"); }
    void LightSettings() { OpenSection(lightSettings, " Settings"); }
    void DarkSettings() { OpenSection(darkSettings, " Settings"); }
    void LightMission() { OpenSection(lightMission, " Mission"); }
    void DarkMission() { OpenSection(darkMission, " Mission"); }
    // From here to DarkLogin the sections open without a log line.
    void LightAchievements() { OpenSection(lightAchievements, {}); }
    void DarkAchievements() { OpenSection(darkAchievements, {}); }
    void LightLevelSelect() { OpenSection(lightLevelSelect, {}); }
    void DarkLevelSelect() { OpenSection(darkLevelSelect, {}); }
    void LightDailyRewards() { OpenSection(lightRewards, {}); }
    // The lower-case first letter is part of the name used in Methods and Start, so all three must
    // change together.
    void darkDailyRewards() { OpenSection(darkRewards, {}); }
    void LightLogin() { OpenSection(lightLogin, {}); }
    void DarkLogin() { OpenSection(darkLogin, {}); }

  private:
    // Replaces the theme selection with the given menu and shows the gemsAndCoin object and the
    // back button.
    void OpenTheme(const Ref<Object>& menu);
    // Shows the backdrop and the panel, then writes the log line if the section has one.
    void OpenSection(const Ref<Object>& panel, std::string_view logLine);
};

}  // namespace kolibri
