// The menu shell on the real Menu scene: the starting page, the 200-frame loading bar, the theme choice,
// every section button of both themes with its log line, the back button, closing panels, the two-view
// selectors and the store's tabs, driven by input-file click lines and by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "frontend/LoadingScript.h"
#include "frontend/MenuFixture.h"
#include "frontend/MusicPlayer.h"
#include "frontend/Switch_Slide.h"
#include "platform/store/SavedKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace {
const char* const THEME_SELECT = "Canvas/Theme select";
const char* const LOADING = "Canvas/Loading";
const char* const STARTING_PAGE = "Canvas/Starting page";
const char* const BACKDROP = "Canvas/Panel";
const char* const BACK = "Canvas/Back";
const char* const CURRENCY = "Canvas/Gems and coins";

std::string ToLowerCase(std::string s) {
    // Taking the character as unsigned keeps std::tolower within the values it is defined for.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

using MenuShell = MenuFixture;

TEST_F(MenuShell, OpensOnTheStartingPageWithEverythingElseHidden) {
    EXPECT_TRUE(Shown(STARTING_PAGE));
    // ActiveInHierarchy is asked here, not the object's own flag that Shown reads.
    for (const char* hidden :
         {LOADING, THEME_SELECT, "Canvas/Menu light", "Canvas/Menu dark", BACKDROP, BACK, CURRENCY})
        EXPECT_FALSE(Find(hidden).ActiveInHierarchy()) << hidden;
    // The whole list is compared, so a second hide, or one in a later frame, fails as well.
    EXPECT_EQ(ActiveFrames(BACK, false), std::vector<long>{0}) << "hidden before the first frame";
    // googletest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Events("log").empty()) << Events("log").front().dump();
}

TEST_F(MenuShell, EverySectionButtonOfBothThemesIsWired) {
    for (const char* theme : {"light", "dark"})
        for (Transform* tile :
             Find(std::string("Canvas/Menu ") + theme + "/Sections").GetTransform().Children()) {
            const Button* button = tile->GetObject().GetComponent<Button>();
            // An assertion that ends the test, because the next line reads through the pointer.
            ASSERT_NE(button, nullptr) << tile->GetObject().Path();
            // Exactly one handler: with none the button would do nothing, with two a press would
            // be handled twice.
            EXPECT_EQ(button->onClick.size(), 1u) << tile->GetObject().Path();
        }
}

TEST_F(MenuShell, PlayFillsTheLoadingBarInTwoHundredFramesThenOffersTheThemes) {
    Click("Canvas/Starting page/Play");
    // The frame number is the base for the frames expected below; the click itself is delivered
    // without running a frame.
    const long clicked = Frame();
    EXPECT_TRUE(Shown(LOADING));
    EXPECT_FALSE(Shown(STARTING_PAGE));
    // The ten frames past the end would reveal a bar that keeps writing values or a page that is
    // switched twice.
    Step(LOADING_FRAMES + 10);

    // The bar writes 200 values, one a frame; counted from the frame of the click, the last falls
    // in clicked + 199, and both pages must swap in that same frame.
    EXPECT_EQ(ActiveFrames(THEME_SELECT, true), std::vector<long>{clicked + LOADING_FRAMES - 1});
    EXPECT_EQ(ActiveFrames(LOADING, false), std::vector<long>{clicked + LOADING_FRAMES - 1});
    std::vector<std::string> texts;
    for (const auto& e : Events("text"))
        if (e["obj"] == "Canvas/Loading/Value") texts.push_back(e["value"].get<std::string>());
    // Asserted before the fixed indices below, which need a list of this length.
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(LOADING_FRAMES)) << "one value a frame, then it stops";
    // Each frame adds 100 / 200 = 0.5, so index n holds (n + 1) * 0.5: index 74 gives 75 * 0.5 =
    // 37.5 and index 199 gives 100. Whole values are written without a decimal part.
    EXPECT_EQ(texts[0], "0.5");
    EXPECT_EQ(texts[1], "1");
    EXPECT_EQ(texts[74], "37.5");
    EXPECT_EQ(texts.back(), "100");
    EXPECT_EQ(Get<Slider>("Canvas/Loading/Bar").value, 100.0f);
}

struct ThemeCase {
    const char* name;
    const char* button;
    const char* menu;
    // The menu that has to stay hidden when this case's button is clicked.
    const char* other;
};

// TEST_P needs a fixture with a parameter, which the plain MenuShell alias does not have.
class MenuThemes : public MenuFixture, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(MenuThemes, ThemeButtonShowsItsMenuTheCurrencyAndTheBackButton) {
    LoadToThemeSelection();
    Click(GetParam().button);
    // No frame runs between the click and these checks, so the pages must change with the click
    // itself.
    EXPECT_FALSE(Shown(THEME_SELECT));
    EXPECT_TRUE(Shown(GetParam().menu));
    EXPECT_FALSE(Shown(GetParam().other));
    EXPECT_TRUE(Shown(CURRENCY));
    EXPECT_TRUE(Shown(BACK));
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuThemes,
                         ::testing::Values(ThemeCase{"Light", "Canvas/Theme select/Light",
                                                     "Canvas/Menu light", "Canvas/Menu dark"},
                                           ThemeCase{"Dark", "Canvas/Theme select/Dark", "Canvas/Menu dark",
                                                     "Canvas/Menu light"}),
                         CaseName());

struct SectionCase {
    // Written without spaces, unlike the panel names, since googletest takes only letters, digits
    // and underscores in a case's name.
    const char* name;
    const char* theme;
    const char* button;  // under the theme's "Sections"
    // Relative to "Canvas/", as the tests put that in front.
    const char* panel;
    const char* log;  // "" for none
};

class MenuSections : public MenuFixture, public ::testing::WithParamInterface<SectionCase> {
  protected:
    // For the theme "light" and the button "Daily rewards" this gives "Canvas/Menu
    // light/Sections/Daily rewards".
    std::string ButtonPath() const {
        return std::string("Canvas/Menu ") + GetParam().theme + "/Sections/" + GetParam().button;
    }
};

TEST_P(MenuSections, SectionButtonOpensItsPanelOverTheBackdropAndWritesItsLine) {
    OpenTheme(GetParam().theme);
    const std::string panel = std::string("Canvas/") + GetParam().panel;
    const auto lines = Click(ButtonPath());
    EXPECT_TRUE(Shown(BACKDROP));
    EXPECT_TRUE(Shown(panel));
    const std::string log = GetParam().log;
    // The full list of lines is compared, so an extra line fails too, and an empty log means that
    // the click must write nothing. The leading space in texts such as " Maps" is part of the
    // expected line.
    EXPECT_EQ(lines, log.empty() ? std::vector<std::string>{} : std::vector<std::string>{log});
}

TEST_P(MenuSections, PressedTwiceTheSectionStaysOpenAndTheOtherThemeIsUntouched) {
    OpenTheme(GetParam().theme);
    Click(ButtonPath());
    // A frame passes between the presses, so the second one meets a panel that is already open.
    Step();
    Click(ButtonPath());
    Step();
    EXPECT_TRUE(Shown(std::string("Canvas/") + GetParam().panel));
    const std::string other = std::string(GetParam().theme) == "light" ? "Dark" : "Light";
    // Looks at the visibility events recorded so far, not just the final state, so a panel of the
    // other theme that was shown and hidden again would be caught. The prefix, such as
    // "Canvas/Dark ", matches panels like "Canvas/Dark store" but not "Canvas/Menu dark".
    for (const auto& e : Events("active")) {
        const std::string obj = e["obj"];
        EXPECT_FALSE(obj.starts_with("Canvas/" + other + " ")) << obj;
    }
}

// Eleven sections, each in both themes. The store is the one section whose themes differ in their
// log line: the light button writes none, the dark one writes " Store".
INSTANTIATE_TEST_SUITE_P(
    Sections, MenuSections,
    ::testing::Values(SectionCase{"LightStore", "light", "Store", "Light store", ""},
                      SectionCase{"DarkStore", "dark", "Store", "Dark store", " Store"},
                      SectionCase{"LightMaps", "light", "Maps", "Light maps", " Maps"},
                      SectionCase{"DarkMaps", "dark", "Maps", "Dark maps", " Maps"},
                      SectionCase{"LightItems", "light", "Items", "Light items", " Items"},
                      SectionCase{"DarkItems", "dark", "Items", "Dark items", " Items"},
                      SectionCase{"LightMessages", "light", "Messages", "Light messages", " Messages"},
                      SectionCase{"DarkMessages", "dark", "Messages", "Dark messages", " Messages"},
                      SectionCase{"LightRanking", "light", "Ranking", "Light ranking", " Ranking"},
                      SectionCase{"DarkRanking", "dark", "Ranking", "Dark ranking", " Ranking"},
                      SectionCase{"LightSettings", "light", "Settings", "Light settings", " Settings"},
                      SectionCase{"DarkSettings", "dark", "Settings", "Dark settings", " Settings"},
                      SectionCase{"LightMission", "light", "Mission", "Light mission", " Mission"},
                      SectionCase{"DarkMission", "dark", "Mission", "Dark mission", " Mission"},
                      SectionCase{"LightAchievements", "light", "Achievements", "Light achievements", ""},
                      SectionCase{"DarkAchievements", "dark", "Achievements", "Dark achievements", ""},
                      SectionCase{"LightLevelSelect", "light", "Level select", "Light level select", ""},
                      SectionCase{"DarkLevelSelect", "dark", "Level select", "Dark level select", ""},
                      SectionCase{"LightRewards", "light", "Daily rewards", "Light daily rewards", ""},
                      SectionCase{"DarkRewards", "dark", "Daily rewards", "Dark daily rewards", ""},
                      SectionCase{"LightLogin", "light", "Login", "Light login", ""},
                      SectionCase{"DarkLogin", "dark", "Login", "Dark login", ""}),
    CaseName());

TEST_F(MenuShell, BackReturnsToTheThemesAndResetsTheBarButLeavesTheLoadingPageHidden) {
    OpenTheme("light");
    Click(BACK);
    EXPECT_TRUE(Shown(THEME_SELECT));
    for (const char* hidden :
         {"Canvas/Menu light", "Canvas/Menu dark", CURRENCY, STARTING_PAGE, BACK, LOADING})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // The slider and the script's own value are checked separately, because resetting just one
    // would leave the two out of step.
    EXPECT_EQ(Get<Slider>("Canvas/Loading/Bar").value, 0.0f);
    EXPECT_EQ(Get<LoadingScript>("Menu controller").loadValue, 0.0f);
    // Were loading still running, five frames at 0.5 each would have moved the bar to 2.5.
    Step(5);
    EXPECT_EQ(Get<Slider>("Canvas/Loading/Bar").value, 0.0f) << "the bar does not load again by itself";
}

// The panels sit directly under Canvas, beside the menus and not inside them, so hiding a menu on
// Back does not hide the panels opened from it.
TEST_F(MenuShell, PanelsOpenedBeforeBackKeepTheirVisibilityUnderANewThemeUntilClosed) {
    OpenTheme("light");
    Click("Canvas/Menu light/Sections/Store");
    Click("Canvas/Menu light/Sections/Maps");
    Step();
    Click(BACK);
    Step();
    Click("Canvas/Theme select/Dark");
    Step();
    EXPECT_TRUE(Shown("Canvas/Light store"));
    EXPECT_TRUE(Shown("Canvas/Light maps"));
    EXPECT_TRUE(Shown(BACKDROP));
    Click(BACK);
    Click("Canvas/Theme select/Light");
    Step();
    EXPECT_TRUE(Shown("Canvas/Light store"));

    // Both panels share one backdrop. Closing the store hides it although the maps panel is still
    // shown, so the backdrop does not count the open panels.
    Click("Canvas/Light store/Close");
    EXPECT_FALSE(Shown("Canvas/Light store"));
    EXPECT_FALSE(Shown(BACKDROP));
    EXPECT_TRUE(Shown("Canvas/Light maps")) << "only its own panel closes";
}

// The settings' four switches stand for saved preferences, all on for a new player, the music playing; the
// music switch of one theme stops the music at once, and the other theme's switch then shows it off.
TEST_F(MenuShell, TheSettingsSwitchesStandForTheSavedPreferencesAndTheMusicFollowsItsSwitch) {
    // Pairs each row's name in the scene with the key it stands for; "Sound" goes with KEY_AUDIO
    // and "Vibration" with KEY_HAPTIC.
    const std::vector<std::pair<std::string, const IntKey*>> rows = {{"Music", &KEY_MUSIC},
                                                                     {"Sound", &KEY_AUDIO},
                                                                     {"Vibration", &KEY_HAPTIC},
                                                                     {"Notifications", &KEY_NOTIFICATIONS}};
    EXPECT_TRUE(Get<MusicPlayer>("Music").Playing());
    EXPECT_FALSE(Events("audio").empty());
    OpenTheme("light");
    Click("Canvas/Menu light/Sections/Settings");
    Step();
    for (const auto& [row, key] : rows) {
        EXPECT_FALSE(Get<Switch_Slide>("Canvas/Light settings/" + row + "/Switch").isoff) << row;
        // Showing the switches must not save anything: they read as on while their keys are still
        // absent.
        EXPECT_FALSE(Has(*store, *key)) << row;
    }
    // Goes from the open settings of one theme to those of the other, so the "from" panel must be
    // showing. Themes are passed capitalised, as the panels and theme buttons have them; the menu
    // path needs lower case, so "Dark" becomes "Canvas/Menu dark".
    const auto other = [this](const std::string& from, const std::string& to) {
        Step(60);
        Click("Canvas/" + from + " settings/Close");
        Click(BACK);
        Click("Canvas/Theme select/" + to);
        Click("Canvas/Menu " + ToLowerCase(to) + "/Sections/Settings");
        Step();
    };
    // This round trip comes before the press so that the dark switch has already seen the music
    // on. Otherwise a switch that reads its preference just once, at its first start, would pass
    // the check further down.
    other("Light", "Dark");  // the dark switch has started too
    other("Dark", "Light");
    Click("Canvas/Light settings/Music/Switch");
    // The saved value is 1 for off and 0 for on, the reverse of what the key's name suggests.
    EXPECT_EQ(Read(*store, KEY_MUSIC), 1);
    EXPECT_FALSE(Get<MusicPlayer>("Music").Playing()) << "stopped with the press";
    other("Light", "Dark");
    // This switch has not been pressed itself, so it can only have learnt the state from the
    // preference both themes share.
    EXPECT_TRUE(Get<Switch_Slide>("Canvas/Dark settings/Music/Switch").isoff);
    Click("Canvas/Dark settings/Music/Switch");
    EXPECT_TRUE(Get<MusicPlayer>("Music").Playing());
    EXPECT_EQ(Read(*store, KEY_MUSIC), 0);
}

// Unlike a click by path, a tap lands on a point of the screen, so this also checks that the
// buttons are laid out where they can be hit.
TEST_F(MenuShell, TapsOnTheRealButtonsGoFromThePlayButtonToAnOpenSection) {
    Tap("Canvas/Starting page/Play");
    // Tap looks its target up in the layout of that moment, and CentreOf throws for an element
    // that is not in it, so the theme page has to be up first.
    Step(LOADING_FRAMES);
    Tap("Canvas/Theme select/Dark");
    Step(2);
    Tap("Canvas/Menu dark/Sections/Ranking");
    Step(20);  // the panel pops in
    EXPECT_TRUE(Shown("Canvas/Dark ranking"));
    Tap("Canvas/Dark ranking/Close");
    EXPECT_FALSE(Shown("Canvas/Dark ranking"));
    EXPECT_FALSE(Shown(BACKDROP));
}

TEST_F(MenuShell, TheBackdropKeepsTapsOffTheMenuBehindAnOpenPanel) {
    OpenTheme("light");
    // Read before the panel opens; just the x is used below, to stay in the column of the Maps
    // button.
    const glm::vec2 maps = CentreOf("Canvas/Menu light/Sections/Maps");
    Click("Canvas/Menu light/Sections/Login");
    Step(20);
    // The screen is 960 high and y grows downwards, so 900 lies 60 above its bottom edge. Press
    // and release are sent in separate frames.
    Pointer(PointerEvent::Kind::Down, {maps.x, 900.0f});  // below the panel, over the menu
    Step();
    Pointer(PointerEvent::Kind::Up, {maps.x, 900.0f});
    Step();
    EXPECT_FALSE(Shown("Canvas/Light maps"));
}

struct ViewCase {
    const char* name;
    const char* theme;
    const char* section;
    const char* panel;
};

class MenuViews : public MenuFixture, public ::testing::WithParamInterface<ViewCase> {};

// The mission and achievements panels name their views and tabs alike, so one body serves both.
// The views are checked right after each click, with no frame between, and going back to the first
// tab shows that the swap works both ways.
TEST_P(MenuViews, OpensOnTheAchievementsViewAndItsTabsSwitchTheViews) {
    OpenTheme(GetParam().theme);
    Click(std::string("Canvas/Menu ") + GetParam().theme + "/Sections/" + GetParam().section);
    Step();
    const std::string panel = std::string("Canvas/") + GetParam().panel;
    const std::string achievements = panel + "/Achievement view";
    const std::string other = panel + "/Other view";
    EXPECT_TRUE(Shown(achievements));
    EXPECT_FALSE(Shown(other));
    Click(panel + "/Tabs/Second");
    EXPECT_FALSE(Shown(achievements));
    EXPECT_TRUE(Shown(other));
    Click(panel + "/Tabs/First");
    EXPECT_TRUE(Shown(achievements));
    EXPECT_FALSE(Shown(other));
}

INSTANTIATE_TEST_SUITE_P(
    Views, MenuViews,
    ::testing::Values(ViewCase{"LightMission", "light", "Mission", "Light mission"},
                      ViewCase{"DarkMission", "dark", "Mission", "Dark mission"},
                      ViewCase{"LightAchievements", "light", "Achievements", "Light achievements"},
                      ViewCase{"DarkAchievements", "dark", "Achievements", "Dark achievements"}),
    CaseName());

class MenuStore : public MenuFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    // Each test of this class therefore begins with the store of its theme open and twenty frames
    // run.
    void SetUp() override {
        OpenTheme(GetParam());
        store = std::string("Canvas/") + (std::string(GetParam()) == "light" ? "Light" : "Dark") + " store";
        Click(std::string("Canvas/Menu ") + GetParam() + "/Sections/Store");
        Step(20);
    }
    // Which of the six tab images and two views are shown, in the order on, pressed, off for gems then coins.
    std::vector<bool> Looks() {
        // Indices 0 to 2 are the gems tab's images, 3 to 5 the coins tab's, 6 the gem view and 7
        // the coin view; the expected lists in the test depend on this order.
        std::vector<bool> out;
        for (const char* tab : {"Gems", "Coins"})
            for (const char* look : {"On", "Pressed", "Off"})
                out.push_back(Shown(store + "/Tabs/" + tab + "/" + look));
        out.push_back(Shown(store + "/Gem view"));
        out.push_back(Shown(store + "/Coin view"));
        return out;
    }
    // Within this class the name hides the fixture's own store, which other tests read saved keys
    // from; here it is the path of the panel.
    std::string store;
};

TEST_P(MenuStore, OpensOnTheGemsAndTheTabsSwapViewsAndImages) {
    // Reads as gems tab Pressed, coins tab Off, gem view shown. The selected tab wears its Pressed
    // image, and "On" appears in neither list.
    const std::vector<bool> gems{false, true, false, false, false, true, true, false};
    const std::vector<bool> coins{false, false, true, false, true, false, false, true};
    EXPECT_EQ(Looks(), gems);
    Click(store + "/Tabs/Coins");
    EXPECT_EQ(Looks(), coins);
    Click(store + "/Tabs/Gems");
    EXPECT_EQ(Looks(), gems);
}

TEST_P(MenuStore, APressOnTheTabBarWritesItsLineButAPressOnATabDoesNot) {
    // Counted rather than expected to be empty, since opening the dark store in SetUp has already
    // written a line.
    const auto before = Events("log").size();
    Tap(store + "/Tabs/Coins");
    EXPECT_EQ(Events("log").size(), before) << "the tab button takes the press";
    EXPECT_TRUE(Shown(store + "/Coin view"));
    const glm::vec2 bar = CentreOf(store + "/Tabs");
    // Y grows downwards, so subtracting 31 from the bar's centre moves up, clear of the tab
    // buttons that would take the press.
    Pointer(PointerEvent::Kind::Down, {bar.x, bar.y - 31.0f});  // the bar's rim above the tabs
    Step();
    Pointer(PointerEvent::Kind::Up, {bar.x, bar.y - 31.0f});
    Step();
    const auto logs = Events("log");
    // One line for press and release together; the assertion also guards the back() call that
    // follows.
    ASSERT_EQ(logs.size(), before + 1);
    EXPECT_EQ(logs.back()["text"], "from pointer down");
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuStore, ::testing::Values("light", "dark"));

class MenuItems : public MenuFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    std::string Panel() const {
        return std::string(GetParam()) == "light" ? "Canvas/Light items" : "Canvas/Dark items";
    }
};

// The item window is modal: over its panel, the panel's own close button too, until the window's own
// buttons close it; and a panel closed any other way takes its window with it, so it never opens again
// with the window left open.
TEST_P(MenuItems, TheOpenItemWindowKeepsTapsOffThePanelBehindIt) {
    OpenTheme(GetParam());
    Click(std::string("Canvas/Menu ") + GetParam() + "/Sections/Items");
    // Positions are measured below, so the panel gets thirty frames to open before its elements
    // are looked up.
    Step(30);
    // Both points are kept from while the panel is uncovered, so that the same spots can be tapped
    // again with the window over them.
    const glm::vec2 panelClose = CentreOf(Panel() + "/Close");
    const glm::vec2 ball = CentreOf(Panel() + "/Grid/Ball");
    Tap(CentreOf(Panel() + "/Grid/Racket"));
    Step(30);
    ASSERT_TRUE(Shown(Panel() + "/Window"));
    // A tap goes to whatever is on top at that point. Clicking by path would reach the button in
    // spite of the window, as the later part of this test does on purpose.
    Tap(panelClose);
    Tap(ball);
    Step();
    EXPECT_TRUE(Shown(Panel())) << "the panel's close button is under the window";
    // The card still shows the racket and not the ball, so the tap on the ball did not reach the
    // grid either.
    EXPECT_TRUE(Shown(Panel() + "/Window/Card/Racket"));
    EXPECT_FALSE(Shown(Panel() + "/Window/Card/Ball"));

    Tap(Panel() + "/Window/Card/Close");
    Step();
    EXPECT_FALSE(Shown(Panel() + "/Window"));
    // The spot that did nothing under the window closes the panel now, which shows that the
    // earlier tap was aimed correctly.
    Tap(panelClose);
    Step();
    EXPECT_FALSE(Shown(Panel()));
    Click(std::string("Canvas/Menu ") + GetParam() + "/Sections/Items");
    Step(30);
    EXPECT_TRUE(Shown(Panel()));
    EXPECT_FALSE(Shown(Panel() + "/Window")) << "it opens again on its items";

    // Closed by a script past the window's dim, the panel takes the window with it.
    Tap(CentreOf(Panel() + "/Grid/Racket"));
    Step(30);
    ASSERT_TRUE(Shown(Panel() + "/Window"));
    // By path, so the click reaches the close button although the window covers it.
    Click(Panel() + "/Close");
    Step();
    Click(std::string("Canvas/Menu ") + GetParam() + "/Sections/Items");
    Step(30);
    EXPECT_FALSE(Shown(Panel() + "/Window"));
    // A different item from before, so its card cannot be a leftover of the racket's window.
    Tap(CentreOf(Panel() + "/Grid/Cap"));
    Step(30);
    EXPECT_TRUE(Shown(Panel() + "/Window/Card/Cap")) << "and its items open it again";
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuItems, ::testing::Values("light", "dark"));

}  // namespace kolibri::test
