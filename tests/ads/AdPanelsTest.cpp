// The ad layer on screen: the heads-up widget's count and rating icon, the control panel's captions and
// buttons, the overlay's fade, and the on-screen log's tap gesture following the configuration's test mode.
#include <gtest/gtest.h>

#include "ads/AdCtrlUI.h"
#include "ads/AdFixture.h"
#include "ads/AdUI.h"
#include "ads/CommonController.h"
#include "backend/Logger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

// Places a heads-up widget and a control panel beside the ad manager and reads back what is on
// screen: label texts, which objects are active and how opaque the overlay is. The objects find
// their labels and icons by scene path, so a renamed child has to be renamed in the component's
// fields too. They are handed to the fixture before Start writes the scene. The widget catches up
// as game time passes, while the control panel is driven by messages sent to it.
constexpr const char* WIDGET = R"(
    {"name": "Hud", "components": [{"type": "CommonController", "adsLeft": "Hud/Ads left",
        "ipRatingIcons": ["Hud/Low", "Hud/Middle", "Hud/High"]}],
     "children": [{"name": "Ads left", "components": [{"type": "Label"}]}, {"name": "Low"}, {"name": "Middle"},
                  {"name": "High"}]},
    {"name": "Control", "components": [{"type": "AdCtrlUI", "panel": "Control/Panel",
        "bannerCaption": "Control/Panel/B", "interstitialCaption": "Control/Panel/I", "rewardCaption": "Control/Panel/R",
        "totalAdLeft": "Control/Panel/Left", "adAvailable": "Control/Panel/Available", "whyNoAd": "Control/Panel/Why", "ipRating": "Control/Panel/Rating",
        "deviceID": "Control/Panel/Device", "advertisingID": "Control/Panel/Adid"}],
     "children": [{"name": "Panel", "active": false, "children": [
        {"name": "B", "components": [{"type": "Label"}]}, {"name": "I", "components": [{"type": "Label"}]},
        {"name": "R", "components": [{"type": "Label"}]}, {"name": "Left", "components": [{"type": "Label"}]},
        {"name": "Available", "components": [{"type": "Label"}]}, {"name": "Why", "components": [{"type": "Label"}]},
        {"name": "Rating", "components": [{"type": "Label"}]},
        {"name": "Device", "components": [{"type": "Label"}]}, {"name": "Adid", "components": [{"type": "Label"}]}]}]})";

class AdPanels : public AdFixture {
  protected:
    // SceneObjects replaces what was set before, so a test that needs one more object has to pass
    // this text again with its own added.
    AdPanels() { SceneObjects(WIDGET); }
    std::string Text(const std::string& path) { return Get<Label>(path).text; }
    // Collects every lit icon, not just the first, so comparing with a one-name list fails if two
    // are on at once.
    std::vector<std::string> IconsShown() {
        std::vector<std::string> shown;
        for (const char* icon : {"Low", "Middle", "High"})
            if (Find(std::string("Hud/") + icon).ActiveSelf()) shown.emplace_back(icon);
        return shown;
    }
};

struct RatingCase {
    int rating;
    const char* icon;
};

class AdRatingIcons : public AdPanels, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(AdRatingIcons, OneIconByTheBackendsRating) {
    AdConfig config{{{"admob"}}};
    config.ipRating = GetParam().rating;
    Start(config);
    // The scene leaves these objects active, so it is the widget that hides them until its first
    // refresh.
    EXPECT_TRUE(IconsShown().empty());
    EXPECT_FALSE(Find("Hud/Ads left").ActiveSelf());
    // Long enough for the widget's refresh, which comes about every three seconds.
    Wait(3.1);
    EXPECT_EQ(IconsShown(), std::vector<std::string>{GetParam().icon});
}

// The pairs 3 and 4, 8 and 9 sit on either side of the two limits; -2 and 40 show that values far
// outside still get the nearest icon.
INSTANTIATE_TEST_SUITE_P(Ratings, AdRatingIcons,
                         ::testing::Values(RatingCase{-2, "Low"}, RatingCase{3, "Low"},
                                           RatingCase{4, "Middle"}, RatingCase{8, "Middle"},
                                           RatingCase{9, "High"}, RatingCase{40, "High"}));

TEST_F(AdPanels, TheAdsLeftCountIsInParenthesesWhileARewardedAdMayBeOffered) {
    AdConfig config{{{"admob"}}};
    config.perDay = 2;
    Start(config);
    Wait(3.1);
    // The fake network has been asked but has not delivered, so no rewarded ad can be offered yet
    // and the count stands bare.
    EXPECT_EQ(Text("Hud/Ads left"), "2");
    EXPECT_TRUE(Find("Hud/Ads left").ActiveSelf());
    // Only the availability changes; the count stays at 2 and gains its parentheses at the next
    // refresh.
    Manager().GetCurUnit(AdTypes::Reward)->ReadyReward();
    Wait(3.0);
    EXPECT_EQ(Text("Hud/Ads left"), "(2)");
}

TEST_F(AdPanels, TheControlPanelShowsEachPositionWithItsNetworkOrLoading) {
    // The unknown key leaves slot 1 empty, which the captions, the steps and the load below all
    // have to deal with.
    Start({{{"admob"}, {"xx"}, {"fb"}}});
    Send(Find("Control"), "ToggleUI");
    EXPECT_TRUE(Find("Control/Panel").ActiveSelf());
    EXPECT_EQ(Text("Control/Panel/B"),
              "[ 2 ] fb");  // first run:
                            // slot 1 is
                            // empty, so
                            // fb
    EXPECT_EQ(Text("Control/Panel/I"), "[ 0 ] admob");
    EXPECT_EQ(Text("Control/Panel/Left"), "10");
    EXPECT_EQ(Text("Control/Panel/"
                   "Available"),
              "No");
    // Under it, why: slot 1 is empty, and the fake networks load nothing until told.
    EXPECT_EQ(Text("Control/Panel/Why"), "No network ready: admob idle, fb loading");
    // Slot 2 is fb, the network the preload's rewarded request went to, so its ad is the one that
    // counts as available.
    Unit(2).ReadyReward();
    // Asks for the refresh directly, so no game time has to pass before the labels are read.
    Send(Find("Control"), "UpdateUI");
    EXPECT_EQ(Text("Control/Panel/Available"), "Yes");
    EXPECT_EQ(Text("Control/Panel/Why"), "");
    EXPECT_EQ(Text("Control/Panel/Rating"), "5");
    EXPECT_EQ(Text("Control/Panel/Device").size(), 32u);
    EXPECT_EQ(Text("Control/Panel/Adid"), "");
    Send(Find("Control"), "NextInterstitial");
    // Stepping stops on an empty slot too; with no adapter to name, the caption falls back to the
    // loading text.
    EXPECT_EQ(Text("Control/Panel/I"), "[ 1 ] Loading...");
    Send(Find("Control"), "NextInterstitial");
    Send(Find("Control"),
         "NextInterstitial");  // on
                               // the
                               // last
                               // slot
                               // it
                               // stays
    EXPECT_EQ(Text("Control/Panel/I"), "[ 2 ] fb");
    // Two steps lead from slot 2 to slot 0; the two extra ones show that the position stops there
    // and does not wrap.
    for (int i = 0; i < 4; ++i) Send(Find("Control"), "PrevInterstitial");
    EXPECT_EQ(Text("Control/Panel/I"), "[ 0 ] admob");
    // A load after stepping to a
    // slot asks the next network
    // after it.
    const std::size_t mark = Mark();
    // From slot 0 the scan tries slot 1, finds it empty and goes on to slot 2, so fb is asked.
    Send(Find("Control"), "LoadInterstitial");
    EXPECT_EQ(LogsStartingWith("Requesting "
                               "Interstitial Ad-> ",
                               mark),
              std::vector<std::string>{"Requesting "
                                       "Interstitial Ad-> "
                                       "fb"});
    Send(Find("Control"), "ToggleUI");
    EXPECT_FALSE(Find("Control/Panel").ActiveSelf());
}

TEST_F(AdPanels, WithoutAnAdapterListTheCaptionsReadLoadingAndTheStepsChangeNothing) {
    AdConfig config{{{"admob"}}};
    config.success = "no";
    Start(config);
    Send(Find("Control"), "ToggleUI");
    Send(Find("Control"), "NextReward");
    // A missing adapter list reads the same as an empty slot, and the position stays at 0 since
    // there is nothing to step through.
    EXPECT_EQ(Text("Control/Panel/R"), "[ 0 ] Loading...");
    EXPECT_EQ(Manager().GetSelectedAd(AdTypes::Reward), 0);
}

TEST_F(AdPanels, TheOverlayFadesInOnceAndOutOnlyWhenUp) {
    Start({{{"admob"}}});
    // Both components sit on one object: the overlay fades by changing the alpha of the image
    // beside it.
    auto& overlay = Get<Vantor::AdUI>("Ad manager/Overlay");
    auto& backdrop = Get<Image>("Ad manager/Overlay");
    overlay.Hide();  // inactive:
                     // nothing
    EXPECT_FALSE(Find("Ad manager/Overlay").ActiveSelf());
    overlay.Show();
    EXPECT_TRUE(Find("Ad manager/Overlay").ActiveSelf());
    // The loader appears only once the fade-in is complete, so it is still hidden here.
    EXPECT_FALSE(Find("Ad "
                      "manager/Overlay/"
                      "Loader")
                     .ActiveSelf());
    EXPECT_FLOAT_EQ(backdrop.color.a, 0.0f);
    // Stops partway through the fade, so that the second Show meets an overlay that is neither
    // clear nor opaque.
    RunFor(0.25);
    overlay.Show();  // already up: the
                     // fade goes on
    EXPECT_GT(backdrop.color.a, 0.2f);
    EXPECT_LT(backdrop.color.a, 0.95f);
    // 0.25 s and 0.3 s together outlast the fade-in, counted from the first Show.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(backdrop.color.a, 1.0f);
    EXPECT_TRUE(Find("Ad "
                     "manager/Overlay/"
                     "Loader")
                    .ActiveSelf());
    overlay.Hide();
    // The loader goes at once, ahead of the fade-out; the overlay object itself stays active until
    // the fade has ended.
    EXPECT_FALSE(Find("Ad "
                      "manager/Overlay/"
                      "Loader")
                     .ActiveSelf());
    RunFor(0.6);
    EXPECT_FALSE(Find("Ad manager/Overlay").ActiveSelf());
    // The alpha ends at 0, ready for the next Show to fade in from clear.
    EXPECT_FLOAT_EQ(backdrop.color.a, 0.0f);
}

class AdTestMode : public AdPanels, public ::testing::WithParamInterface<bool> {};

TEST_P(AdTestMode, TheLogPanelsTapGestureFollowsTheConfigurationsTestMode) {
    SceneObjects(std::string(WIDGET) + R"(, {"name": "Log panel", "active": false})");
    AdConfig config{{{"admob"}}};
    config.testMode = GetParam();
    Start(config);
    // The logger is given its panel here, after Start, because both the logger and the panel have
    // to exist first.
    Vantor::Logger::instance->logMenu.Set(&Find("Log panel"));
    EXPECT_EQ(Manager().testMode, GetParam());
    // The same taps are made in both modes; without test mode they must leave the panel closed.
    for (int i = 0; i < 21; ++i) Tap({270, 480});
    EXPECT_EQ(Find("Log panel").ActiveSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, AdTestMode, ::testing::Bool());

}  // namespace
}  // namespace kolibri::test
