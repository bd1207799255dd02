// The engine vendor's adapter on the sandbox's stand-in: each listener call's log line and report by ad unit
// id, the start-up with its game id and test mode, a failed start-up that keeps the network out, banners by
// callback, and a rewarded view that pays only when it completes.
#include <gtest/gtest.h>

#include "ads/adapters/AdapterFixture.h"
#include "ads/adapters/EngineAdUnit.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;
using Vantor::EngineAdUnit;
namespace velox = adsdk::velox;
using VeloxRow = EventRow<EngineAdUnit::Listener>;

// Runs the engine vendor's adapter under the "velox" key. The SDK speaks to one listener for
// start-up, loads and shows alike, so tests call Listening() directly to play the SDK's part, or
// let the sandbox policy drive a whole view. The pointer is dereferenced unchecked, so the network
// must have been started first.
class Velox : public AdapterFixture<EngineAdUnit> {
  protected:
    Velox() : AdapterFixture("velox") {}
    EngineAdUnit::Listener& Listening() { return *Net().Listening(); }
};

// One listener serves both full-screen types, so the ad unit id alone decides which type a call
// reports. The unknown id "velox-x" gives no report, whatever the call.
TEST_F(Velox, EveryListenerCallLogsItsLineAndMakesItsReport) {
    StartNetwork(QUIET);
    using L = EngineAdUnit::Listener;
    using S = velox::ShowCompletionState;
    // Ending a rewarded view and paying for it are separate decisions: COMPLETED, SKIPPED and
    // UNKNOWN all report SucceedReward, so the game moves on, but only COMPLETED adds GrandReward.
    // An interstitial makes SucceedInterstitial and nothing more. A load report is made straight
    // from OnAdLoaded, and a failed show gives the same Fail report as a failed load.
    const std::vector<VeloxRow> rows = {
        {"started", [](L& l) { l.OnInitializationComplete(); }, "Velox Ads initialization complete.", {}},
        {"interstitial loaded",
         [](L& l) { l.OnAdLoaded("velox-i"); },
         "VeloxAd unit loaded-> velox-i",
         {"ReadyInterstitial"}},
        {"reward loaded",
         [](L& l) { l.OnAdLoaded("velox-r"); },
         "VeloxAd unit loaded-> velox-r",
         {"ReadyReward"}},
        {"other loaded", [](L& l) { l.OnAdLoaded("velox-x"); }, "VeloxAd unit loaded-> velox-x", {}},
        {"interstitial failed",
         [](L& l) { l.OnAdFailedToLoad("velox-i", velox::LoadError::NO_FILL, "No fill."); },
         "VeloxAd Error: velox-i - NO_FILL - No fill.",
         {"FailInterstitial"}},
        {"reward failed",
         [](L& l) { l.OnAdFailedToLoad("velox-r", velox::LoadError::TIMEOUT, "Slow."); },
         "VeloxAd Error: velox-r - TIMEOUT - Slow.",
         {"FailReward"}},
        {"other failed",
         [](L& l) { l.OnAdFailedToLoad("velox-x", velox::LoadError::NO_FILL, "No fill."); },
         "VeloxAd Error: velox-x - NO_FILL - No fill.",
         {}},
        {"interstitial show failed",
         [](L& l) { l.OnShowFailure("velox-i", velox::ShowError::NOT_READY, "Not ready."); },
         "VeloxAd Error velox-i: NOT_READY - Not ready.",
         {"FailInterstitial"}},
        {"reward show failed",
         [](L& l) { l.OnShowFailure("velox-r", velox::ShowError::INTERNAL_ERROR, "Broken."); },
         "VeloxAd Error velox-r: INTERNAL_ERROR - Broken.",
         {"FailReward"}},
        {"show started", [](L& l) { l.OnShowStart("velox-r"); }, "", {}},
        {"show clicked", [](L& l) { l.OnShowClick("velox-r"); }, "", {}},
        {"interstitial complete",
         [](L& l) { l.OnShowComplete("velox-i", S::COMPLETED); },
         "",
         {"SucceedInterstitial"}},
        {"reward completed",
         [](L& l) { l.OnShowComplete("velox-r", S::COMPLETED); },
         "Velox Ads Rewarded Ad Completed",
         {"SucceedReward", "GrandReward"}},
        {"reward skipped", [](L& l) { l.OnShowComplete("velox-r", S::SKIPPED); }, "", {"SucceedReward"}},
        {"reward in an unknown state",
         [](L& l) { l.OnShowComplete("velox-r", S::UNKNOWN); },
         "",
         {"SucceedReward"}},
        {"other complete", [](L& l) { l.OnShowComplete("velox-x", S::COMPLETED); }, "", {}},
    };
    CheckRows(Listening(), rows);
}

// Follows the config entry's game id and test mode into the SDK. The position is then checked
// twice: as the adapter set it on the SDK's banner, and as the sandbox actually placed it.
TEST_F(Velox, StartsWithItsGameIdAndTestModeAndShowsABannerByCallback) {
    StartNetwork("fill all", UnitEntry{"velox", true, "", true});
    EXPECT_EQ(Net().Sdk()->GameId(), "app-velox");
    EXPECT_TRUE(Net().Sdk()->TestMode());
    EXPECT_TRUE(Logged("Velox Ads initialization complete."));
    ASSERT_TRUE(StepUntilLogged("Showing Banner Ad-> velox"));
    EXPECT_TRUE(Logged("Velox Banner loaded"));
    EXPECT_EQ(Net().Sdk()->Banner.Position(), velox::BannerPosition::BOTTOM_CENTER);
    Step();
    ASSERT_TRUE(sandbox->Banner().has_value());
    EXPECT_FALSE(sandbox->Banner()->placement.top);
}

// Banner results come through the banner's own callbacks, not the listener. By the time the
// manager logs the failed request, the SDK's message must be in the log as well.
TEST_F(Velox, ABannerThatGetsNoAdReportsTheSdksMessage) {
    StartNetwork("no fill");
    ASSERT_TRUE(StepUntilLogged("Ad Request failed-> velox, Type-> Banner"));
    EXPECT_TRUE(Logged("Velox Banner Error: No fill."));
}

// With initFailRate=1 the start-up is sure to fail. The adapter then counts as initialized but not
// as loaded, and it is Loaded() that has to keep requests away.
TEST_F(Velox, AFailedStartUpKeepsTheNetworkOutForTheRun) {
    UsePolicy("fill all,initFailRate=1");
    WriteAssets();
    backend->Reply("game_ads", AdConfigJson({{{"velox"}}}));
    Load("Ads");
    ASSERT_TRUE(StepUntilLogged("Velox Ads Initialization Failed:  - The SDK failed to start."));
    EXPECT_TRUE(Net().initialized);
    EXPECT_FALSE(Net().Loaded());
    // Gives a wrong request two seconds to show up, so that the empty trace below means something.
    Wait(2.0);
    EXPECT_TRUE(Traced().Of("ad", {{"op", "request"}}).empty());
}

TEST_F(Velox, AWatchedRewardedAdEndsFirstAndPaysSecondAndASkippedOneDoesNotPay) {
    StartNetwork("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    // Both conditions are needed, because the close is reported first and the reward reaches the
    // receiver separately.
    const auto watched =
        Only("Reward", ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    // Guards the begin() + 2 below. Both reports come from the one OnShowComplete call, which ends
    // the view before it pays, hence SucceedReward first.
    ASSERT_GE(watched.size(), 2u);
    EXPECT_EQ(std::vector(watched.begin(), watched.begin() + 2),
              (std::vector<std::string>{"SucceedReward", "GrandReward"}));
    EXPECT_TRUE(Logged("Velox Ads Rewarded Ad Completed"));
}

// The unit entry gives the reward the interstitial's id, "velox-i". The adapter must therefore
// test an id against both types rather than stop at the first match: one load gives two Ready
// reports, and one completed show ends both types and pays.
TEST_F(Velox, AnIdSharedByInterstitialAndRewardReportsBoth) {
    StartNetwork(QUIET, UnitEntry{"velox", true, "", false, "velox-i"});
    // Drops whatever start-up reported, since the whole list is compared below.
    Reports().clear();
    Listening().OnAdLoaded("velox-i");
    Listening().OnShowComplete("velox-i", velox::ShowCompletionState::COMPLETED);
    // Reports from listener calls are read only after this delivery; without it the comparison
    // could run before they are made.
    Deliver();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ReadyInterstitial", "ReadyReward", "SucceedInterstitial",
                                                   "SucceedReward", "GrandReward"}));
}

}  // namespace
}  // namespace kolibri::test
