// The AdColony adapter on the sandbox's AdColony stand-in: each SDK event's log line and report by zone, the
// start options, rewarded ads as interstitial-type ads of the reward zone, expiry, shared zones, and a
// repeated close that must not end the next view.
#include <gtest/gtest.h>

#include "ads/adapters/AdColonyUnit.h"
#include "ads/adapters/AdapterFixture.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;
namespace adcolony = adsdk::adcolony;
using ColonyRow = EventRow<adcolony::Ads>;

// Two calls for one zone give two different ad objects. A test that closes an ad the adapter holds
// must therefore keep the pointer it delivered; a second ZoneAd of the same zone will not match
// it.
adcolony::AdPtr ZoneAd(const std::string& zone) {
    return std::make_shared<adcolony::InterstitialAd>(zone, adsdk::SandboxAd());
}

class AdColony : public AdapterFixture<Vantor::AdColonyUnit> {
  protected:
    // The key also forms the zone ids: adcol-b for the banner, adcol-i for the interstitial and
    // adcol-r for the reward.
    AdColony() : AdapterFixture("adcol") {}
    // Goes through the running manager's first unit, so it can be used only after StartNetwork.
    adcolony::Ads& Sdk() { return *Net().Sdk(); }
};

TEST_F(AdColony, EverySdkEventLogsItsLineAndMakesItsReport) {
    StartNetwork(QUIET);
    using A = adcolony::Ads;
    // Built once and captured by reference in the two banner rows, so it has to outlive the
    // CheckRows call.
    const auto view =
        std::make_shared<adcolony::AdView>("adcol-b", adsdk::SandboxAd(), adsdk::BannerPlacement{});
    // The rows run in order on one adapter, and what it holds carries over from row to row. An
    // unknown zone is treated differently by event: "elsewhere" received makes no report, while
    // "elsewhere" failed counts as an interstitial failure. A row with an empty log text checks
    // its reports only, so the silence of the two unpaid reward rows is checked after the run.
    const std::vector<ColonyRow> rows = {
        {"configured",
         [](A& s) { s.events.OnConfigurationCompleted.Invoke({}); },
         "AdColony initialization complete.",
         {}},
        {"interstitial received",
         [](A& s) { s.events.OnRequestInterstitial.Invoke(ZoneAd("adcol-i")); },
         "AdColony Interstitial ad received",
         {"ReadyInterstitial"}},
        {"reward received",
         [](A& s) { s.events.OnRequestInterstitial.Invoke(ZoneAd("adcol-r")); },
         "AdColony Interstitial ad received",
         {"ReadyReward"}},
        {"other zone received",
         [](A& s) { s.events.OnRequestInterstitial.Invoke(ZoneAd("elsewhere")); },
         "AdColony Interstitial ad received",
         {}},
        {"expiring",
         [](A& s) { s.events.OnExpiring.Invoke(ZoneAd("adcol-r")); },
         "AdColony Interstitial ad is expiring, requesting new one...",
         {}},
        {"reward zone failed",
         [](A& s) { s.events.OnRequestInterstitialFailedWithZone.Invoke("adcol-r"); },
         "AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: adcol-r",
         {"FailReward"}},
        {"interstitial zone failed",
         [](A& s) { s.events.OnRequestInterstitialFailedWithZone.Invoke("adcol-i"); },
         "AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: adcol-i",
         {"FailInterstitial"}},
        {"other zone failed",
         [](A& s) { s.events.OnRequestInterstitialFailedWithZone.Invoke("elsewhere"); },
         "AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: elsewhere",
         {"FailInterstitial"}},
        {"closed, an ad it does not hold",
         [](A& s) { s.events.OnClosed.Invoke(ZoneAd("adcol-r")); },
         "AdColony Interstitial ad has been closed",
         {}},
        {"reward granted",
         [](A& s) { s.events.OnRewardGranted.Invoke("adcol-r", true, "Coins", 5); },
         "\tamount: 5",
         {"GrandReward"}},
        {"reward not granted",
         [](A& s) { s.events.OnRewardGranted.Invoke("adcol-r", false, "Coins", 5); },
         "",
         {}},
        {"reward granted, other zone",
         [](A& s) { s.events.OnRewardGranted.Invoke("adcol-i", true, "Coins", 5); },
         "",
         {}},
        {"banner loaded",
         [&](A& s) { s.events.OnAdViewLoaded.Invoke(view); },
         "AdColony ad has been loaded",
         {"ReadyBanner"}},
        {"banner failed",
         [&](A& s) { s.events.OnAdViewFailedToLoad.Invoke(view); },
         "AdColony Banner ad failed to load-> ",
         {"FailBanner"}},
    };
    CheckRows(Sdk(), rows);
    // The reward's lines, and none for the two that did not pass.
    EXPECT_EQ(LogsStartingWith("AdColony.Ads.OnRewardGranted called").size(), 1u);
    // Lines are compared whole, so the leading tab and the capital in True matter. The fourth
    // detail, the amount, is already checked by its row.
    for (const char* line : {"\tzoneId: adcol-r", "\tsuccess: True", "\tname: Coins"})
        EXPECT_TRUE(Logged(line));
    // The expiring ad was requested anew for its zone, without the request options.
    ASSERT_FALSE(Sdk().Requests().empty());
    // The last request is the expiring row's only as long as no later row makes the adapter
    // request again; such a row would have to stand before it.
    EXPECT_EQ(Sdk().Requests().back().zoneId, "adcol-r");
    EXPECT_FALSE(Sdk().Requests().back().withOptions);
}

TEST_F(AdColony, ConfiguresWithTheAppIdThePrivacyOptionsAndTheThreeZones) {
    // The last true marks the entry as test-only, which is what turns testMode on below.
    StartNetwork("fill all", UnitEntry{"adcol", true, "", true});
    EXPECT_EQ(Sdk().AppId(), "app-adcol");
    EXPECT_EQ(Sdk().Zones(), (std::vector<std::string>{"adcol-b", "adcol-i", "adcol-r"}));
    const adcolony::AppOptions& o = Sdk().Options();
    EXPECT_EQ(o.orientation, adcolony::AdOrientationType::All);
    EXPECT_TRUE(o.testMode);
    // COPPA has a required flag but no consent string, so this map has three entries and the next
    // one two. Comparing whole maps also catches an entry too many.
    EXPECT_EQ(o.privacyRequired,
              (std::map<std::string, bool>{{"CCPA", false}, {"COPPA", true}, {"GDPR", true}}));
    EXPECT_EQ(o.privacyConsent, (std::map<std::string, std::string>{{"CCPA", "0"}, {"GDPR", "1"}}));
    ASSERT_TRUE(StepUntilLogged("AdColony initialization complete."));
    // Without this check an empty request list would pass the loop below with nothing tested.
    ASSERT_FALSE(Sdk().Requests().empty());
    for (const auto& r : Sdk().Requests()) {
        EXPECT_TRUE(r.withOptions);
        EXPECT_FALSE(r.options.showPrePopup);
        EXPECT_FALSE(r.options.showPostPopup);
    }
}

TEST_F(AdColony, AWatchedRewardedAdPaysThenEndsAndIsLetGo) {
    StartNetwork("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    EXPECT_TRUE(Net().HoldsReward());
    Manager().ShowRewardAd();
    // ReportsUntil empties the list before it steps. Nothing of the view is lost, because the
    // network is asked to show only after the overlay's delay.
    const auto reports =
        Only("Reward", ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    ASSERT_GE(reports.size(), 2u);
    // Only the first two are compared: the policy fills every request, so the next ad's
    // ReadyReward may already follow them.
    EXPECT_EQ(std::vector(reports.begin(), reports.begin() + 2),
              (std::vector<std::string>{"GrandReward", "SucceedReward"}));
    // The shown ad is gone; the next one is on its way.
    EXPECT_TRUE(Logged("Requesting Reward Ad-> adcol"));
}

TEST_F(AdColony, ARewardedAdClosedBeforeItsEndIsToldUnpaidAndEarnsNothing) {
    StartNetwork("fill all,earlyCloseRate=1");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    const auto reports = ReportsUntil([&] { return Receiver().closes == 1; });
    // A reward that came late would arrive in this second. The copy in reports stops at the close,
    // so the count below reads the live list instead.
    Wait(1.0);
    // The close is reported as a success even though the view was cut short; whether it pays
    // depends on GrandReward alone.
    EXPECT_NE(std::find(reports.begin(), reports.end(), "SucceedReward"), reports.end());
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), "GrandReward"), 0);
    EXPECT_TRUE(LogsStartingWith("AdColony.Ads.OnRewardGranted called").empty());
    EXPECT_EQ(Receiver().rewards, 0);
}

TEST_F(AdColony, AZoneSharedByInterstitialAndRewardServesAndEndsBoth) {
    // The last argument replaces the reward zone adcol-r with adcol-i, the interstitial's own
    // zone.
    StartNetwork(QUIET, UnitEntry{"adcol", true, "", false, "adcol-i"});
    const adcolony::AdPtr ad = ZoneAd("adcol-i");
    Reports().clear();
    Sdk().events.OnRequestInterstitial.Invoke(ad);
    Deliver();
    EXPECT_TRUE(Net().HoldsInterstitial() && Net().HoldsReward());
    Sdk().events.OnClosed.Invoke(ad);
    Deliver();
    // One SDK event becomes two reports each time. The interstitial comes first on arrival and the
    // reward first on closing, and the comparison fixes that order.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ReadyInterstitial", "ReadyReward", "SucceedReward",
                                                   "SucceedInterstitial"}));
    EXPECT_FALSE(Net().HoldsInterstitial() || Net().HoldsReward());
}

TEST_F(AdColony, EachKindsRequestLeavesTheOthersAdAloneAndARepeatedCloseEndsNothingMore) {
    StartNetwork(QUIET);
    const adcolony::AdPtr inst = ZoneAd("adcol-i"), reward = ZoneAd("adcol-r");
    Sdk().events.OnRequestInterstitial.Invoke(inst);
    Sdk().events.OnRequestInterstitial.Invoke(reward);
    Deliver();
    // A new request drops the held ad of its own kind. QUIET leaves the request unanswered, so the
    // slot stays empty until the test delivers an ad.
    Net().RequestReward();
    EXPECT_TRUE(Net().HoldsInterstitial());
    EXPECT_FALSE(Net().HoldsReward());
    Sdk().events.OnRequestInterstitial.Invoke(reward);
    Deliver();
    Net().RequestInterstitial();
    EXPECT_FALSE(Net().HoldsInterstitial());
    EXPECT_TRUE(Net().HoldsReward());
    // The first close ends the view; the same close again leaves the next ad where it is.
    Reports().clear();
    // All three events are queued before one Deliver, so they run in this order: close, next ad,
    // same close again. Both ads carry the zone adcol-r, so the second close is told apart only by
    // its ad object; matching by zone would add a second SucceedReward and drop the next ad.
    Sdk().events.OnClosed.Invoke(reward);
    const adcolony::AdPtr next = ZoneAd("adcol-r");
    Sdk().events.OnRequestInterstitial.Invoke(next);
    Sdk().events.OnClosed.Invoke(reward);
    Deliver();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"SucceedReward", "ReadyReward"}));
    EXPECT_TRUE(Net().HoldsReward());
}

TEST_F(AdColony, AShowTheSdkRefusesReportsTheFailureAtOnce) {
    // The ad loads at 0.5 s and expires 1 s later, and its replacement needs another 0.5 s. The
    // show below falls into that gap, with the expired ad still held.
    StartNetwork("fill all,loadSeconds=0.5,expireRate=1,expireSeconds=1..1");
    ASSERT_TRUE(StepUntilLogged("AdColony Interstitial ad is expiring, requesting new one..."));
    ASSERT_TRUE(Net().HoldsReward());  // the expired ad, until the new one comes
    Reports().clear();
    // Called on the adapter itself, past the manager and its overlay delay. No step or Deliver
    // follows, so the failure has to be reported within this call.
    Net().ShowReward();
    EXPECT_EQ(Only("Reward", Reports()), std::vector<std::string>{"FailReward"});
    EXPECT_TRUE(Logged("AdColony Rewarded ad could not be shown"));
    EXPECT_TRUE(Logged("Ad Request failed-> adcol, Type-> Reward"));
}

TEST_F(AdColony, AnExpiringAdIsRequestedAnewWhileTheHeldOneStays) {
    StartNetwork("fill all,expireRate=1,expireSeconds=1..1");
    ASSERT_TRUE(StepUntilLogged("AdColony Interstitial ad is expiring, requesting new one..."));
    EXPECT_TRUE(Net().HoldsReward());
    EXPECT_EQ(Sdk().Requests().back().zoneId, "adcol-r");
    // Ordinary requests carry options, so their absence shows that this one came from the expiry.
    EXPECT_FALSE(Sdk().Requests().back().withOptions);
}

}  // namespace
}  // namespace kolibri::test
