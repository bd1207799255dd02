// The AppLovin MAX adapter on the sandbox's MAX stand-in: each SDK callback's log line and report, loads
// confirmed by the SDK's readiness, the reward paid on the SDK's reward event once per view, and failures to
// display reported so the game never waits under the overlay.
#include <gtest/gtest.h>

#include "ads/adapters/AdapterFixture.h"
#include "ads/adapters/AppLovUnit.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;
namespace max = adsdk::max;
using MaxRow = EventRow<max::MaxSdk>;

// Runs the MAX adapter under the "adlov" key. Tests either fire the SDK's events by hand through
// Sdk() or let the sandbox policy play a whole view, then compare the adapter's log lines and
// reports. Sdk() dereferences the adapter's pointer unchecked, so call it only once the network
// has been started.
class AppLov : public AdapterFixture<Vantor::AppLovUnit> {
  protected:
    AppLov() : AdapterFixture("adlov") {}
    max::MaxSdk& Sdk() { return *Net().Sdk(); }
};

// Carries just the unit id. The callbacks also take the id as an argument of their own, so the
// rows pass the same id in both places to keep an event consistent.
max::AdInfo MaxInfo(const std::string& id) {
    return max::AdInfo{id};
}

// Each row fires one event and names the exact line and reports it must give. The "someone-else"
// rows show that the unit id decides the report: a foreign id is still logged but reports nothing.
TEST_F(AppLov, EverySdkCallbackLogsItsLineAndMakesItsReport) {
    StartNetwork(QUIET);
    // Id("b") has to come out as "adlov-b", because the expected log lines spell the ids in full.
    const std::string b = Id("b"), i = Id("i"), r = Id("r"), other = "someone-else";
    const max::ErrorInfo error{3, "No fill"};
    // A banner's load event reports ReadyBanner directly, while the interstitial and reward load
    // events report nothing as long as the SDK itself does not call the ad ready. Repeated banner
    // revenue is not filtered, so SucceedBanner comes each time. For full-screen ads the end of
    // the view is the hidden event, not the displayed one, and a display failure gives the same
    // Fail report as a load failure.
    const std::vector<MaxRow> rows = {
        {"banner loaded",
         [&](max::MaxSdk& s) { s.Banner.OnAdLoadedEvent.Invoke(b, MaxInfo(b)); },
         "AppLoving banner loaded-> adlov-b",
         {"ReadyBanner"}},
        {"banner loaded, other id",
         [&](max::MaxSdk& s) { s.Banner.OnAdLoadedEvent.Invoke(other, MaxInfo(other)); },
         "AppLoving banner loaded-> someone-else",
         {}},
        {"banner failed",
         [&](max::MaxSdk& s) { s.Banner.OnAdLoadFailedEvent.Invoke(b, error); },
         "AppLoving banner loading failed-> adlov-b, No fill",
         {"FailBanner"}},
        {"banner failed, other id",
         [&](max::MaxSdk& s) { s.Banner.OnAdLoadFailedEvent.Invoke(other, error); },
         "AppLoving banner loading failed-> someone-else, No fill",
         {}},
        {"banner clicked",
         [&](max::MaxSdk& s) { s.Banner.OnAdClickedEvent.Invoke(b, MaxInfo(b)); },
         "AppLoving banner has been clicked",
         {}},
        {"banner revenue",
         [&](max::MaxSdk& s) { s.Banner.OnAdRevenuePaidEvent.Invoke(b, MaxInfo(b)); },
         "AppLoving banner app revenue paid event",
         {"SucceedBanner"}},
        {"banner revenue again",
         [&](max::MaxSdk& s) { s.Banner.OnAdRevenuePaidEvent.Invoke(b, MaxInfo(b)); },
         "AppLoving banner app revenue paid event",
         {"SucceedBanner"}},
        {"banner expanded",
         [&](max::MaxSdk& s) { s.Banner.OnAdExpandedEvent.Invoke(b, MaxInfo(b)); },
         "AppLoving banner expand event",
         {}},
        {"banner collapsed",
         [&](max::MaxSdk& s) { s.Banner.OnAdCollapsedEvent.Invoke(b, MaxInfo(b)); },
         "AppLoving banner collapse event",
         {}},
        {"interstitial loaded, SDK not ready",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdLoadedEvent.Invoke(i, MaxInfo(i)); },
         "AppLoving interstitial loaded event-> adlov-i",
         {}},
        {"interstitial failed",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdLoadFailedEvent.Invoke(i, error); },
         "AppLoving interstitial failed to load-> adlov-i, No fill",
         {"FailInterstitial"}},
        {"interstitial failed, other id",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdLoadFailedEvent.Invoke(other, error); },
         "AppLoving interstitial failed to load-> someone-else, No fill",
         {}},
        {"interstitial displayed",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdDisplayedEvent.Invoke(i, MaxInfo(i)); },
         "AppLoving interstitial display event",
         {}},
        {"interstitial display failed",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdDisplayFailedEvent.Invoke(i, error, MaxInfo(i)); },
         "AppLoving interstitial failed to display event-> adlov-i, No fill",
         {"FailInterstitial"}},
        {"interstitial clicked",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdClickedEvent.Invoke(i, MaxInfo(i)); },
         "AppLoving interstitial clicked event",
         {}},
        {"interstitial hidden",
         [&](max::MaxSdk& s) { s.Interstitial.OnAdHiddenEvent.Invoke(i, MaxInfo(i)); },
         "AppLoving interstitial was hidden",
         {"SucceedInterstitial"}},
        {"reward loaded, SDK not ready",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdLoadedEvent.Invoke(r, MaxInfo(r)); },
         "AppLoving reward ad has been loaded",
         {}},
        {"reward failed",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdLoadFailedEvent.Invoke(r, error); },
         "AppLoving reward ad failed to load-> adlov-r, No fill",
         {"FailReward"}},
        {"reward failed, other id",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdLoadFailedEvent.Invoke(other, error); },
         "AppLoving reward ad failed to load-> someone-else, No fill",
         {}},
        {"reward displayed",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdDisplayedEvent.Invoke(r, MaxInfo(r)); },
         "AppLoving reward ad is displaying",
         {}},
        {"reward display failed",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdDisplayFailedEvent.Invoke(r, error, MaxInfo(r)); },
         "AppLoving reward ad failed to display-> adlov-r, No fill",
         {"FailReward"}},
        {"reward clicked",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdClickedEvent.Invoke(r, MaxInfo(r)); },
         "AppLoving reward ad was clicked",
         {}},
        {"reward revenue",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdRevenuePaidEvent.Invoke(r, MaxInfo(r)); },
         "AppLoving reward ad revenue paid event",
         {}},
        {"reward hidden",
         [&](max::MaxSdk& s) { s.Rewarded.OnAdHiddenEvent.Invoke(r, MaxInfo(r)); },
         "AppLoving reward ad was hidden",
         {"SucceedReward"}},
        {"reward received with no view on screen",
         [&](max::MaxSdk& s) {
             // With no view on screen the reward event is logged but makes no GrandReward, so a
             // stray event from the SDK cannot pay.
             s.Rewarded.OnAdReceivedRewardEvent.Invoke(r, max::Reward{"coins", 1}, MaxInfo(r));
         },
         "AppLoving reward receive reward event-> adlov-r",
         {}},
    };
    CheckRows(Sdk(), rows);
}

// The SDK key must come from the network's config entry, and the banner is checked in the
// sandbox's own record, because the log line alone does not prove that one is up.
TEST_F(AppLov, StartsWithItsSdkKeyAndShowsAWhiteBannerAtTheBottom) {
    StartNetwork("fill all");
    EXPECT_EQ(Sdk().SdkKey(), "app-adlov");
    EXPECT_TRUE(Logged("AppLoving initialization completed."));
    ASSERT_TRUE(StepUntilLogged("Showing Banner Ad-> adlov"));
    Step();
    ASSERT_TRUE(sandbox->Banner().has_value());
    EXPECT_EQ(sandbox->Banner()->unitId, "adlov-b");
    EXPECT_TRUE(sandbox->Banner()->placement.whiteBackground);
    EXPECT_FALSE(sandbox->Banner()->placement.top);
}

// On this network the reward event arrives before the ad is hidden, so GrandReward precedes
// SucceedReward. Velox reports the two the other way round.
TEST_F(AppLov, AWatchedRewardedAdPaysOnTheRewardEventOnceAndClosesWithoutPayingAgain) {
    StartNetwork("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    // Waits for both the close and the reward: the view's end and the payment reach the receiver
    // separately, so either one alone could leave the list short.
    const auto reports =
        Only("Reward", ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    // Must be an assert, since the next check builds a range up to begin() + 2, which would run
    // past the end of a shorter list. Only the first two reports are compared, so later ones do
    // not matter.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(std::vector(reports.begin(), reports.begin() + 2),
              (std::vector<std::string>{"GrandReward", "SucceedReward"}));
    // The same reward event again (the SDK repeating itself) pays nothing more.
    Reports().clear();
    // The view is over and already paid here, so the adapter has to recognise the repeat itself.
    // Clearing the reports first means that a single GrandReward found below would be a second
    // payment.
    Sdk().Rewarded.OnAdReceivedRewardEvent.Invoke(Id("r"), max::Reward{"coins", 1}, MaxInfo(Id("r")));
    // Something that must not happen cannot be waited for, so the test gives a second payment a
    // full second to appear. The backend's count covers the whole run and must therefore still be
    // 1.
    Wait(1.0);
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), "GrandReward"), 0);
    EXPECT_EQ(backend->Received("ssv_req").size(), 1u);
}

// Runs the same body for both full-screen types, reusing the AppLov fixture and taking the type
// from the parameter.
class AppLovShowFailure : public AppLov, public ::testing::WithParamInterface<AdTypes> {};

TEST_P(AppLovShowFailure, ReportsTheTypesFailureAndTheGameGoesOn) {
    const AdTypes type = GetParam();
    // The wait below needs CheckReady to hold before anything is shown, for interstitials too, so
    // preloading is switched on before the network starts.
    ManagerFields(R"("preloadInterstitial": true)");
    StartNetwork("fill all,showFailRate=1");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(type); }));
    type == AdTypes::Reward ? Manager().ShowRewardAd() : Manager().ShowInterstitialAd();
    // The receiver must hear the close although no ad was displayed; if a display failure went
    // unreported, this would have to wait for the manager's watchdog.
    const auto reports = ReportsUntil([&] { return Receiver().closes == 1; });
    const char* fail = type == AdTypes::Reward ? "FailReward" : "FailInterstitial";
    // Searches instead of comparing the whole list, as load reports and reports of other ad types
    // may stand beside the failure.
    EXPECT_NE(std::find(reports.begin(), reports.end(), fail), reports.end());
}

// GoogleTest builds the test names from this function, so each ToString result must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FullScreen, AppLovShowFailure,
                         ::testing::Values(AdTypes::Interstitial, AdTypes::Reward),
                         [](const auto& info) { return std::string(Vantor::ToString(info.param)); });

// Writes the config reply by hand to control the unit's app field. The policy, assets and reply
// are all in place before the scene loads.
TEST_F(AppLov, WithoutAnSdkKeyItNeverStartsAndIsNeverAskedForAnAd) {
    UsePolicy("fill all");
    WriteAssets();
    backend->Reply("game_ads", R"({"success": "yes", "enabled": true, "units": [{"app": "", "name": "adlov",
        "banner": "adlov-b", "interstitial": "adlov-i", "reward": "adlov-r", "enabled": true}]})");
    Load("Ads");
    // The instance is tested first because Manager() is of use only once it exists, and unit 0
    // must exist before Net() is questioned below.
    ASSERT_TRUE(StepUntil([&] { return Vantor::AdManager::instance && Manager().GetAdUnit(0); }));
    // Three seconds leave room for a wrong request to turn up in the trace before its absence is
    // checked.
    Wait(3.0);
    EXPECT_FALSE(Net().Loaded());
    // Start-up was not even attempted here. A start-up that was tried and failed looks different:
    // the Velox test for it expects initialized to be true and Loaded() false.
    EXPECT_FALSE(Net().initialized);
    EXPECT_TRUE(Traced().Of("ad", {{"op", "request"}}).empty());
}

}  // namespace
}  // namespace kolibri::test
