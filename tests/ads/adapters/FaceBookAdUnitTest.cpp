// The Audience Network adapter on the sandbox's stand-in: each ad object's handler logs its line and makes
// its report, a rewarded video pays only when watched to its end and only once, every request disposes of
// the previous object, and the banner sits against the bottom edge whatever the screen.
#include <gtest/gtest.h>

#include "ads/adapters/AdapterFixture.h"
#include "ads/adapters/FaceBookAdUnit.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;
using Vantor::FaceBookAdUnit;
using FbRow = EventRow<FaceBookAdUnit>;

// Calls a copy: the handler may dispose of the object that holds it.
template <class Handler, class... Args>
void Fire(const Handler& handler, const Args&... args) {
    // The copy lives on this stack frame, so the callable and its captures outlast the ad object
    // even if the call destroys it.
    const Handler copy = handler;
    // After this call the handler parameter may refer to a destroyed object, so nothing may use it
    // from here on.
    copy(args...);
}

// Runs the Audience Network adapter under the "fb" key. Here the events are handlers held by each
// ad object, so tests reach them through Banner(), Interstitial() and Rewarded(). Those return
// pointers that are null once a full-screen ad has closed, so check or re-request before using
// them.
class FaceBook : public AdapterFixture<FaceBookAdUnit> {
  protected:
    FaceBook() : AdapterFixture("fb") {}
};

TEST_F(FaceBook, EveryHandlerLogsItsLineAndMakesItsReport) {
    // The interstitial rows dereference Interstitial() unchecked, so an interstitial must already
    // have been requested when they run.
    ManagerFields(R"("preloadInterstitial": true)");
    StartNetwork(QUIET);
    using F = FaceBookAdUnit;
    // The failure rows capture this string by reference, so it has to stay alive until CheckRows
    // has run them.
    const std::string error = "No fill";
    // Row order matters. Closing a full-screen ad disposes of its object, so each closed row must
    // be the last of its type. The completed row must come before the reward's closed row:
    // completing reports nothing by itself, but it is what makes the close report GrandReward
    // ahead of SucceedReward.
    const std::vector<FbRow> rows = {
        {"banner loaded",
         [](F& a) { Fire(a.Banner()->AdViewDidLoad); },
         "FB Banner loaded.",
         {"ReadyBanner"}},
        {"banner failed",
         [&](F& a) { Fire(a.Banner()->AdViewDidFailWithError, error); },
         "FB Banner failed to load with error: No fill",
         {"FailBanner"}},
        {"banner impression",
         [](F& a) { Fire(a.Banner()->AdViewWillLogImpression); },
         "FB Banner logged impression.",
         {"SucceedBanner"}},
        {"banner impression again",
         [](F& a) { Fire(a.Banner()->AdViewWillLogImpression); },
         "FB Banner logged impression.",
         {"SucceedBanner"}},
        {"banner clicked", [](F& a) { Fire(a.Banner()->AdViewDidClick); }, "FB Banner clicked.", {}},
        {"interstitial loaded",
         [](F& a) { Fire(a.Interstitial()->InterstitialAdDidLoad); },
         "FB Interstitial ad loaded.",
         {"ReadyInterstitial"}},
        {"interstitial failed",
         [&](F& a) { Fire(a.Interstitial()->InterstitialAdDidFailWithError, error); },
         "FB Interstitial ad failed to load with error: No fill",
         {"FailInterstitial"}},
        {"interstitial impression",
         [](F& a) { Fire(a.Interstitial()->InterstitialAdWillLogImpression); },
         "FB Interstitial ad logged impression.",
         {}},
        {"interstitial clicked",
         [](F& a) { Fire(a.Interstitial()->InterstitialAdDidClick); },
         "FB Interstitial ad clicked.",
         {}},
        {"interstitial closed",
         [](F& a) { Fire(a.Interstitial()->InterstitialAdDidClose); },
         "FB Interstitial ad did close.",
         {"SucceedInterstitial"}},
        {"reward loaded",
         [](F& a) { Fire(a.Rewarded()->RewardedVideoAdDidLoad); },
         "FB RewardedVideo ad loaded.",
         {"ReadyReward"}},
        {"reward failed",
         [&](F& a) { Fire(a.Rewarded()->RewardedVideoAdDidFailWithError, error); },
         "FB RewardedVideo ad failed to load with error: No fill",
         {"FailReward"}},
        {"reward impression",
         [](F& a) { Fire(a.Rewarded()->RewardedVideoAdWillLogImpression); },
         "FB RewardedVideo ad logged impression.",
         {}},
        {"reward clicked",
         [](F& a) { Fire(a.Rewarded()->RewardedVideoAdDidClick); },
         "FB RewardedVideo ad clicked.",
         {}},
        {"reward completed",
         [](F& a) { Fire(a.Rewarded()->RewardedVideoAdComplete); },
         "FB RewardedVideo ad completed.",
         {}},
        {"reward closed after completing",
         [](F& a) { Fire(a.Rewarded()->RewardedVideoAdDidClose); },
         "FB Rewarded video ad did close.",
         {"GrandReward", "SucceedReward"}},
    };
    // The adapter itself is the target here, not an SDK or a listener, because the handlers hang
    // on the ad objects it owns.
    CheckRows(static_cast<FaceBookAdUnit&>(Net()), rows);
    // Both closed rows have run by now, so the adapter must have let go of both objects instead of
    // keeping pointers to disposed ads.
    EXPECT_EQ(Net().Interstitial(), nullptr);
    EXPECT_EQ(Net().Rewarded(), nullptr);
}

// The policy makes the SDK's start-up take 1000 seconds, so Loaded() can hold this early only if
// the adapter does not wait for it.
TEST_F(FaceBook, StartsAtOnceWithoutAKey) {
    StartNetwork("fill all,initSeconds=1000..1000");
    EXPECT_TRUE(Logged("FB Network initialized..."));
    EXPECT_TRUE(Net().Loaded());
}

// Completion is only remembered when it arrives, and the close handler then makes both reports,
// GrandReward first.
TEST_F(FaceBook, AWatchedVideoPaysAtItsCloseAndAVideoClosedEarlyDoesNot) {
    StartNetwork("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    const auto watched =
        Only("Reward", ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    // Guards the begin() + 2 below, which would run past the end of a shorter list.
    ASSERT_GE(watched.size(), 2u);
    EXPECT_EQ(std::vector(watched.begin(), watched.begin() + 2),
              (std::vector<std::string>{"GrandReward", "SucceedReward"}));
    const auto log = LogTexts();
    const auto completed = std::find(log.begin(), log.end(), "FB RewardedVideo ad completed.");
    // Compares positions in the log, for example 12 for completed and 14 for closed. If the
    // completed line were missing, its position would be the log's size, which is never less than
    // the other, so the check would fail.
    EXPECT_LT(completed - log.begin(),
              std::find(log.begin(), log.end(), "FB Rewarded video ad did close.") - log.begin());
}

// With duplicateRate=1 every SDK event arrives twice, completion and close included, yet one view
// may report one GrandReward, reach the backend once and close once.
TEST_F(FaceBook, EveryEventTwiceStillPaysOneRewardForOneView) {
    StartNetwork("fill all,duplicateRate=1,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(StepUntil([&] { return Net().CheckReady(AdTypes::Reward); }));
    Manager().ShowRewardAd();
    // Keeps the reports up to the first payment apart from those after it. The two counts below
    // then say where an extra GrandReward came from: exactly 1 is allowed in this part and 0 in
    // the later one.
    const auto reports = ReportsUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; });
    Reports().clear();
    // Leaves two seconds for late duplicates to arrive before the totals are checked.
    Wait(2.0);
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), "GrandReward"), 0);  // none after the first
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "GrandReward"), 1);
    EXPECT_EQ(backend->Received("ssv_req").size(), 1u);
    EXPECT_EQ(Receiver().closes, 1);
}

TEST_F(FaceBook, AShowTheSdkRefusesReportsTheFailureAtOnce) {
    StartNetwork(QUIET);  // the requested video never loads
    Reports().clear();
    // Calls the adapter directly, since going through the manager would not offer an ad that is
    // not ready. The reports are compared without a step or a delivery in between, so they must be
    // made during the show calls themselves.
    Net().ShowReward();
    Net().ShowInterstitial();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"FailReward", "FailInterstitial"}));
    EXPECT_TRUE(Logged("FB RewardedVideo ad could not be shown."));
    EXPECT_TRUE(Logged("FB Interstitial ad could not be shown."));
}

TEST_F(FaceBook, EveryRequestDisposesOfThePreviousObjectLoadedOrNot) {
    StartNetwork(QUIET);
    // The baseline is taken after start-up, when a rewarded video and a banner have already been
    // requested. The loop makes six more requests: if the old objects were kept, the count would
    // grow by 6, and with each one disposed of it stays the same.
    const std::size_t live = sandbox->LiveAds();
    for (int i = 0; i < 3; ++i) {
        Net().RequestReward();
        Net().RequestBanner();
    }
    EXPECT_EQ(sandbox->LiveAds(), live);
    ASSERT_NE(Net().Rewarded(), nullptr);
    // The count alone would not show which object survived, so this makes sure that it is the
    // adapter's current one.
    EXPECT_FALSE(Net().Rewarded()->Disposed());
}

// One screen to try: name becomes the test's name, and pixels is the screen's size, width first.
struct FbScreen {
    const char* name;
    glm::vec2 pixels;
    double top;  // the banner's top edge, in the SDK's units
};

class FaceBookBanner : public FaceBook, public ::testing::WithParamInterface<FbScreen> {};

TEST_P(FaceBookBanner, SitsAgainstTheBottomEdge) {
    // Set before the network starts, so that the banner's position is worked out from this size
    // and not from the fixture's default.
    engine->GetInput().SetScreenSize(GetParam().pixels);
    StartNetwork("fill all");
    ASSERT_TRUE(StepUntilLogged("Showing Banner Ad-> fb"));
    ASSERT_NE(Net().Banner(), nullptr);
    ASSERT_TRUE(Net().Banner()->ShownAt().has_value());
    // ShownAt() is the position the adapter passed to the SDK, while the sandbox check further
    // down looks at where the banner ended up.
    EXPECT_NEAR(*Net().Banner()->ShownAt(), GetParam().top, 1e-6);
    Step();
    ASSERT_TRUE(sandbox->Banner().has_value());
    EXPECT_FALSE(sandbox->Banner()->placement.top);
}

// The expected tops fit a screen 360 units wide with a banner 50 units high. For Game, 960 * 360 /
// 540 = 640, less 50 is 590; for Tall, 1600 * 360 / 720 = 800, less 50 is 750. Wide has the same
// shape as Game at twice the pixels, so it must give 590 again, which a position worked out in raw
// pixels would not.
INSTANTIATE_TEST_SUITE_P(Screens, FaceBookBanner,
                         ::testing::Values(FbScreen{"Game", {540, 960}, 590.0},
                                           FbScreen{"Tall", {720, 1600}, 750.0},
                                           FbScreen{"Wide", {1080, 1920}, 590.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolibri::test
