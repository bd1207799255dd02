// The Vungle adapter on the sandbox's Vungle stand-in: each SDK-wide event's log line and reports, matched
// to the adapter's ids by containment or equality, an empty id matching nothing, shared placements, and the
// handlers in place exactly while the component is enabled.
#include <gtest/gtest.h>

#include "ads/adapters/AdapterFixture.h"
#include "ads/adapters/vungleUnit.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;
namespace vungle = adsdk::vungle;
using VungleRow = EventRow<vungle::Vungle>;

constexpr const char* VU_BANNER = "vu-b";
constexpr const char* VU_INTERSTITIAL = "vu-i";
// None of the three ids is contained in another, so a text naming one of them matches a single
// kind.
constexpr const char* VU_REWARD = "vu-reward";

class Vungle : public AdapterFixture<Vantor::vungleUnit> {
  protected:
    Vungle() : AdapterFixture("vu") {}
    // Registers the unit with a chosen reward id. The default keeps the three kinds apart; a test
    // passes the interstitial's id to make two kinds share a placement.
    void StartVungle(const std::string& policy, const std::string& reward = VU_REWARD) {
        StartNetwork(policy, UnitEntry{"vu", true, "", false, reward});
    }
    vungle::Vungle& Sdk() { return *Net().Sdk(); }
};

// The bracketed id "[vu-reward]" tells the two rules apart: as a playable event it contains the
// reward id and reports ReadyReward, but as an end event it is not equal to the id and reports
// nothing. A change to not playable is logged and makes no report, and so is an error that names
// no placement.
TEST_F(Vungle, EverySdkEventLogsItsLineAndMakesItsReports) {
    StartVungle(QUIET);
    using V = vungle::Vungle;
    const std::vector<VungleRow> rows = {
        {"initialised",
         [](V& s) { s.events.onInitializeEvent.Invoke(); },
         "Vungle initialization completed.",
         {}},
        {"banner playable",
         [](V& s) { s.events.adPlayableEvent.Invoke(VU_BANNER, true); },
         "Vungle Ad's playable state has been changed! placementID vu-b. Now: True",
         {"ReadyBanner"}},
        {"interstitial playable",
         [](V& s) { s.events.adPlayableEvent.Invoke(VU_INTERSTITIAL, true); },
         "Vungle Ad's playable state has been changed! placementID vu-i. Now: True",
         {"ReadyInterstitial"}},
        {"reward playable, by containment",
         [](V& s) { s.events.adPlayableEvent.Invoke("[vu-reward]", true); },
         "Vungle Ad's playable state has been changed! placementID [vu-reward]. Now: True",
         {"ReadyReward"}},
        {"reward not playable",
         [](V& s) { s.events.adPlayableEvent.Invoke(VU_REWARD, false); },
         "Vungle Ad's playable state has been changed! placementID vu-reward. Now: False",
         {}},
        {"started",
         [](V& s) { s.events.onAdStartedEvent.Invoke(VU_REWARD); },
         "Vungle Ad vu-reward is starting!  Pause your game  animation or sound here.",
         {}},
        {"error naming the banner",
         [](V& s) { s.events.onErrorEvent.Invoke("Placement vu-b: no fill"); },
         "Vungle Ad Error: Placement vu-b: no fill",
         {"FailBanner"}},
        {"error naming the interstitial",
         [](V& s) { s.events.onErrorEvent.Invoke("Placement vu-i: no fill"); },
         "Vungle Ad Error: Placement vu-i: no fill",
         {"FailInterstitial"}},
        {"error naming the reward",
         [](V& s) { s.events.onErrorEvent.Invoke("Placement vu-reward: no fill"); },
         "Vungle Ad Error: Placement vu-reward: no fill",
         {"FailReward"}},
        {"error naming nothing",
         [](V& s) { s.events.onErrorEvent.Invoke("The SDK is out of memory"); },
         "Vungle Ad Error: The SDK is out of memory",
         {}},
        {"clicked", [](V& s) { s.events.onAdClickEvent.Invoke(VU_REWARD); }, "onClick - Log: vu-reward", {}},
        {"rewarded",
         [](V& s) { s.events.onAdRewardedEvent.Invoke(VU_REWARD); },
         "onAdRewardedEvent - Log: vu-reward",
         {"GrandReward"}},
        {"rewarded, other placement",
         [](V& s) { s.events.onAdRewardedEvent.Invoke(VU_INTERSTITIAL); },
         "onAdRewardedEvent - Log: vu-i",
         {}},
        {"interstitial ended",
         [](V& s) { s.events.onAdEndEvent.Invoke(VU_INTERSTITIAL); },
         "onAdEnd - Log: vu-i",
         {"SucceedInterstitial"}},
        {"reward ended",
         [](V& s) { s.events.onAdEndEvent.Invoke(VU_REWARD); },
         "onAdEnd - Log: vu-reward",
         {"SucceedReward"}},
        {"ended, by containment only",
         [](V& s) { s.events.onAdEndEvent.Invoke("[vu-reward]"); },
         "onAdEnd - Log: [vu-reward]",
         {}},
    };
    CheckRows(Sdk(), rows);
}

TEST_F(Vungle, TheBannersEndClosesTheBannerAndReportsItsView) {
    StartVungle("fill all");
    ASSERT_TRUE(StepUntilLogged("Showing Banner Ad-> vu"));
    // The log line comes as the show is asked for; one more step is taken before the banner is
    // expected on screen.
    Step();
    ASSERT_TRUE(sandbox->Banner().has_value());
    EXPECT_TRUE(Sdk().BannerOpen(VU_BANNER));
    Reports().clear();
    Sdk().events.onAdEndEvent.Invoke(VU_BANNER);
    Deliver();
    EXPECT_EQ(Reports(), std::vector<std::string>{"SucceedBanner"});
    // Closing is checked on both sides: in the SDK's own state and on the sandbox's screen.
    EXPECT_FALSE(Sdk().BannerOpen(VU_BANNER));
    EXPECT_FALSE(sandbox->Banner().has_value());
}

TEST_F(Vungle, AWatchedRewardedAdPaysOnItsRewardEventAndEndsOnItsEndEvent) {
    StartVungle("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    // Waits for both counters, as the reward and the end arrive by separate events. The reward's
    // report must come before the end's.
    const auto reports =
        Only("Reward", ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(std::vector(reports.begin(), reports.begin() + 2),
              (std::vector<std::string>{"GrandReward", "SucceedReward"}));
    EXPECT_TRUE(Logged("Vungle Ad vu-reward is starting!  Pause your game  animation or sound here."));
}

// The reward takes the interstitial's id, so one event has to serve both kinds. A handler that
// stopped at its first match would lose the reward's reports. The exact list also fixes the order:
// interstitial before reward within each event.
TEST_F(Vungle, APlacementSharedByTwoKindsReportsBoth) {
    StartVungle(QUIET, VU_INTERSTITIAL);
    Reports().clear();
    Sdk().events.adPlayableEvent.Invoke(VU_INTERSTITIAL, true);
    Sdk().events.onAdEndEvent.Invoke(VU_INTERSTITIAL);
    Deliver();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ReadyInterstitial", "ReadyReward", "SucceedInterstitial",
                                                   "SucceedReward"}));
}

// Both rules would go wrong on an empty id without a check for it. Any text contains an empty
// string, so the banner's playable event would also report ReadyInterstitial and ReadyReward, and
// an end event with an empty id would equal the unset ones. Just the two events naming vu-b may
// report.
TEST_F(Vungle, AnEmptyIdMatchesNoEvent) {
    UsePolicy(QUIET);
    WriteAssets();
    // The configuration is written out by hand so that two ids can be empty. The reply must be set
    // before the scene loads, since the units come from it.
    backend->Reply("game_ads",
                   R"({"success": "yes", "enabled": true, "units": [{"app": "app-vu", "name": "vu",
        "banner": "vu-b", "interstitial": "", "reward": "", "enabled": true}]})");
    Load("Ads");
    // The instance is tested first because the manager does not exist until the scene has created
    // it.
    ASSERT_TRUE(StepUntil([&] { return Vantor::AdManager::instance && Manager().GetAdUnit(0); }));
    Step();
    Reports().clear();
    Sdk().events.adPlayableEvent.Invoke(VU_BANNER, true);
    Sdk().events.onErrorEvent.Invoke("Placement vu-b: no fill");
    Sdk().events.onAdEndEvent.Invoke("");
    Sdk().events.onAdRewardedEvent.Invoke("");
    Deliver();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ReadyBanner", "FailBanner"}));
}

// Enabling must add the handlers and disabling must remove them. If disabling left them in place,
// the start and three rounds would add up to four handlers, and one end event would report
// SucceedInterstitial four times.
TEST_F(Vungle, HandlersAreInPlaceOncePerEnablingAndGoneWhileDisabled) {
    StartVungle(QUIET);
    for (int round = 0; round < 3; ++round) {
        Net().SetEnabled(false);
        Reports().clear();
        Sdk().events.onAdEndEvent.Invoke(VU_INTERSTITIAL);
        Deliver();
        // While disabled, the adapter must not hear an event that the SDK still raises.
        EXPECT_TRUE(Reports().empty());
        Net().SetEnabled(true);
    }
    Reports().clear();
    Sdk().events.onAdEndEvent.Invoke(VU_INTERSTITIAL);
    Deliver();
    EXPECT_EQ(Reports(), std::vector<std::string>{"SucceedInterstitial"});
    // Asks the event itself, which would also show a leftover handler that happened to report
    // nothing.
    EXPECT_EQ(Sdk().events.onAdEndEvent.Count(), 1u);
}

TEST_F(Vungle, ErrorTextsOfTheStandInNameTheirPlacement) {
    StartVungle("no fill");
    ASSERT_TRUE(StepUntilLogged("Ad Request failed-> vu, Type-> Reward"));
    EXPECT_TRUE(Logged("Vungle Ad Error: Placement vu-reward failed to load: No fill."));
}

}  // namespace
}  // namespace kolibri::test
