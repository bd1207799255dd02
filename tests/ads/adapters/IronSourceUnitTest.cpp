// The ironSource adapter on the sandbox's ironSource stand-in: each SDK event's log line and report, the
// three starts, rewarded requests answered from the SDK's availability, the reward paid on the reward event
// and the view ended on the close (each once), show failures reported, and the pause passed on.
#include <gtest/gtest.h>

#include "ads/adapters/AdapterFixture.h"
#include "ads/adapters/IronSourceUnit.h"
#include "platform/app/AppPause.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;
namespace is = adsdk::ironsource;
using IsRow = EventRow<is::IronSourceAgent>;

class IronSource : public AdapterFixture<Vantor::IronSourceUnit> {
  protected:
    // The member is built before this body runs, so the engine is handed a live object. It is in
    // place before a test starts the network.
    IronSource() : AdapterFixture("is") { engine->Provide<AppPause>(&pause); }
    // The engine belongs to the base class and outlives pause, so the pointer is withdrawn here,
    // before the member is destroyed.
    ~IronSource() override { engine->Provide<AppPause>(nullptr); }
    // Dereferences the adapter's pointer without a check; the tests call it after StartNetwork.
    is::IronSourceAgent& Sdk() { return *Net().Sdk(); }
    AppPause pause;
};

// A row holds a name, the event to raise, the log line expected and the reports expected. An empty
// report list is a claim too: the event must be logged and report nothing. The close and the
// reward are raised here with no view on screen and so report nothing, while the watched-video
// test below gets a report from both.
TEST_F(IronSource, EverySdkEventLogsItsLineAndMakesItsReport) {
    StartNetwork(QUIET);
    // The rows' lambdas capture these two by reference, so they are declared before the table and
    // live as long as it does. The error's description appears again in the line for a failed
    // reward show; the other failure lines leave it out.
    const is::IronSourceError error{520, "No internet connection"};
    const is::Placement placement{};
    const std::vector<IsRow> rows = {
        {"initialised",
         [](auto& s) { s.events.onSdkInitializationCompletedEvent.Invoke(); },
         "IronSoruce Ads initialization complete.",
         {}},
        {"banner loaded",
         [](auto& s) { s.events.onBannerAdLoadedEvent.Invoke(); },
         "IronSource banner loaded",
         {"ReadyBanner"}},
        {"banner failed",
         [&](auto& s) { s.events.onBannerAdLoadFailedEvent.Invoke(error); },
         "IronSource banner failed to load banner",
         {"FailBanner"}},
        {"banner clicked",
         [](auto& s) { s.events.onBannerAdClickedEvent.Invoke(); },
         "IronSource banner click event",
         {}},
        {"banner presented",
         [](auto& s) { s.events.onBannerAdScreenPresentedEvent.Invoke(); },
         "IronSource banner screen presented",
         {}},
        {"banner dismissed",
         [](auto& s) { s.events.onBannerAdScreenDismissedEvent.Invoke(); },
         "IronSource banner screen dismissed event",
         {}},
        {"banner left",
         [](auto& s) { s.events.onBannerAdLeftApplicationEvent.Invoke(); },
         "IronSource banner application left event",
         {}},
        {"interstitial ready",
         [](auto& s) { s.events.onInterstitialAdReadyEvent.Invoke(); },
         "IronSource interstitial ad ready event",
         {"ReadyInterstitial"}},
        {"interstitial failed",
         [&](auto& s) { s.events.onInterstitialAdLoadFailedEvent.Invoke(error); },
         "IronSource interstitial loaded fail",
         {"FailInterstitial"}},
        {"interstitial shown",
         [](auto& s) { s.events.onInterstitialAdShowSucceededEvent.Invoke(); },
         "IronSource interstitial successfully shown",
         {}},
        {"interstitial show failed",
         [&](auto& s) { s.events.onInterstitialAdShowFailedEvent.Invoke(error); },
         "IronSource interstitial ad show failed",
         {"FailInterstitial"}},
        {"interstitial clicked",
         [](auto& s) { s.events.onInterstitialAdClickedEvent.Invoke(); },
         "IronSource interstitial click event",
         {}},
        {"interstitial opened",
         [](auto& s) { s.events.onInterstitialAdOpenedEvent.Invoke(); },
         "IronSource interstitial open event",
         {}},
        {"interstitial closed",
         [](auto& s) { s.events.onInterstitialAdClosedEvent.Invoke(); },
         "IronSource interstitial ad close event",
         {"SucceedInterstitial"}},
        {"reward opened",
         [](auto& s) { s.events.onRewardedVideoAdOpenedEvent.Invoke(); },
         "IS reward ad open event",
         {}},
        {"reward closed with no view on screen",
         [](auto& s) { s.events.onRewardedVideoAdClosedEvent.Invoke(); },
         "IS reward ad closed event",
         {}},
        {"reward available",
         [](auto& s) { s.events.onRewardedVideoAvailabilityChangedEvent.Invoke(true); },
         "IS reward ad available",
         {"ReadyReward"}},
        {"reward unavailable",
         [](auto& s) { s.events.onRewardedVideoAvailabilityChangedEvent.Invoke(false); },
         "IS reward ad unavailable event",
         {}},
        {"reward show failed",
         [&](auto& s) { s.events.onRewardedVideoAdShowFailedEvent.Invoke(error); },
         "IS reward ad failed to show -> No internet connection",
         {"FailReward"}},
        {"reward granted with no view on screen",
         [&](auto& s) { s.events.onRewardedVideoAdRewardedEvent.Invoke(placement); },
         "IS reward ad reward granted event",
         {}},
        {"reward clicked",
         [&](auto& s) { s.events.onRewardedVideoAdClickedEvent.Invoke(placement); },
         "IS reward ad clicked event",
         {}},
    };
    CheckRows(Sdk(), rows);
}

TEST_F(IronSource, StartsThreeTimesWithOneKeyAndCountsAsStartedAtOnce) {
    // An initialisation of 1000 seconds cannot complete within the test, so Loaded() being true
    // shows that the adapter does not wait for the SDK's event. The missing completion line below
    // confirms that the event had not come.
    StartNetwork("fill all,initSeconds=1000..1000");
    EXPECT_TRUE(Logged("Initializing IronSource -> app-is"));
    EXPECT_TRUE(Net().Loaded());
    EXPECT_FALSE(Logged("IronSoruce Ads initialization complete."));
    using Start = std::pair<std::string, is::AdUnit>;
    // Comparing whole vectors fixes the number of calls and their order as well as the key:
    // rewarded video, then interstitial, then banner.
    EXPECT_EQ(Sdk().InitCalls(), (std::vector<Start>{{"app-is", is::AdUnit::RewardedVideo},
                                                     {"app-is", is::AdUnit::Interstitial},
                                                     {"app-is", is::AdUnit::Banner}}));
}

TEST_F(IronSource, ARewardedRequestWithNoVideoFailsAtOnceAndTheLaterVideoMakesItReady) {
    // Both ends of the range are 2, so the load takes exactly two seconds and the preload is bound
    // to find no video.
    StartNetwork("fill all,loadSeconds=2..2");
    // The preload found no video yet: it failed in its own call, while the SDK went on loading.
    EXPECT_EQ(Only("Reward", Reports()), std::vector<std::string>{"FailReward"});
    EXPECT_TRUE(Logged("Ad Request failed-> is, Type-> Reward"));
    // Steps until the adapter is ready and returns the reports made on the way. A single
    // ReadyReward shows that the first failure is not reported again.
    const auto later = ReportsUntil([&] { return Net().CheckReady(AdTypes::Reward); });
    EXPECT_EQ(Only("Reward", later), std::vector<std::string>{"ReadyReward"});
    EXPECT_TRUE(Logged("IS reward ad available"));
    // Still passed over: only the manager's resets put a failed network back in the rotation. Alone, it is
    // the restart that finds every network failed and asks again, and the video is there at once.
    EXPECT_TRUE(Net().CheckFail(AdTypes::Reward));
    ASSERT_TRUE(StepUntilLogged("Resetting ads -> Reward"));
    EXPECT_FALSE(Net().CheckFail(AdTypes::Reward));
    EXPECT_TRUE(Manager().rewardAvailable());
    // With a video available a request is answered at once and loads nothing.
    const std::size_t mark = Mark();
    // The mark and the cleared list cut off all that came before, so the checks below see the
    // effects of this one request.
    Reports().clear();
    Net().RequestReward();
    EXPECT_EQ(Reports(), std::vector<std::string>{"ReadyReward"});
    // The step gives a load request a frame in which to appear in the trace, so an empty result
    // means that none was made.
    Step();
    EXPECT_TRUE(Traced(mark).Of("ad", {{"op", "request"}}).empty());
}

TEST_F(IronSource, AWatchedVideoPaysOnTheRewardEventAndEndsOnTheCloseEachOnce) {
    StartNetwork("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    // The reward and the close come from different events, so the wait needs both counters;
    // stopping at the first could miss the other's report.
    const auto reports =
        Only("Reward", ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    // Guards the begin() + 2 below, which would run past the end of a shorter list. Just the first
    // two reports are compared, as more may follow once the view is over.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(std::vector(reports.begin(), reports.begin() + 2),
              (std::vector<std::string>{"GrandReward", "SucceedReward"}));
    // The SDK repeating either event changes nothing.
    Reports().clear();
    Sdk().events.onRewardedVideoAdRewardedEvent.Invoke(is::Placement{});
    Sdk().events.onRewardedVideoAdClosedEvent.Invoke();
    // A second of run time lets a late report or backend request show itself before the counts are
    // taken.
    Wait(1.0);
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), "GrandReward"), 0);
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), "SucceedReward"), 0);
    // Counted over the whole test: the real reward sent one request, and the repeated event must
    // not have sent a second.
    EXPECT_EQ(backend->Received("ssv_req").size(), 1u);
    EXPECT_EQ(Receiver().closes, 1);
}

// With a fail rate of 1 the show is certain to fail, though the video was ready. The game must
// still get its one close, or it would wait for a view that never began, and it must get no
// reward.
TEST_F(IronSource, AVideoThatFailsToShowReportsAFailureAndTheGameGoesOn) {
    StartNetwork("fill all,showFailRate=1");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    const auto reports = ReportsUntil([&] { return Receiver().closes == 1; });
    // Searches the list instead of comparing it whole, since it also holds whatever else was
    // reported before the close.
    EXPECT_NE(std::find(reports.begin(), reports.end(), "FailReward"), reports.end());
    EXPECT_EQ(LogsStartingWith("IS reward ad failed to show -> ").size(), 1u);
    EXPECT_EQ(Receiver().rewards, 0);
}

TEST_F(IronSource, TheBannerShowsWhenLoadedAndEachRequestDestroysThePreviousOne) {
    StartNetwork("fill all,loadSeconds=1..1");
    // An assertion, because the lines below dereference the optional.
    ASSERT_TRUE(StepUntil([&] { return sandbox->Banner().has_value(); }));
    EXPECT_EQ(sandbox->Banner()->unitId, is::BANNER_PLACEMENT);
    EXPECT_FALSE(sandbox->Banner()->placement.top);
    const std::size_t mark = Mark();
    Net().ShowBanner();
    // The banner is already on screen, so showing it again must leave no ad operation in the
    // trace.
    EXPECT_TRUE(Traced(mark).Of("ad").empty());
    Net().RequestBanner();
    EXPECT_FALSE(sandbox->Banner().has_value());  // the old one is gone, the new one still loading
    EXPECT_TRUE(StepUntil([&] { return sandbox->Banner().has_value(); }));
}

// Both directions are checked, since an adapter that passed on just the pause would leave the SDK
// paused for good. No step lies between Set and the check, so the change must arrive within the
// call.
TEST_F(IronSource, ThePauseOfTheApplicationIsPassedOnToTheSdk) {
    StartNetwork(QUIET);
    pause.Set(true);
    EXPECT_TRUE(Sdk().Paused());
    pause.Set(false);
    EXPECT_FALSE(Sdk().Paused());
}

}  // namespace
}  // namespace kolibri::test
