// Rotation, requests, shows and outcomes: strict rotation past failures, the delayed show behind the
// overlay, what a completed view and a failure do, and the guards that keep a view from ending twice or the
// player from waiting under an overlay that nothing will lower.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "platform/store/SavedKeys.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

// The tests play the network's part: they call an adapter's ready, succeed and fail hooks and
// watch how the manager moves its position, drives the overlay and messages the receiver. With the
// three networks of StartThree, admob, vu and fb hold slots 0 to 2, and a first run puts the
// rewarded position on vu while the interstitial one stays on admob. Own must come before a show
// whose messages are to be counted. Mark separates the step under test from the log of its
// preparation.
class AdShow : public AdFixture {
  protected:
    void StartThree() { Start({{{"admob"}, {"vu"}, {"fb"}}}); }
    // The adapter is looked up anew on each call, because a success or a failure of the current
    // one moves the position. The slot must hold a FakeUnit: the cast to a reference throws for
    // another adapter type.
    FakeUnit& Current(AdTypes type = AdTypes::Reward) {
        return dynamic_cast<FakeUnit&>(*Manager().GetCurUnit(type));
    }
    // The current rewarded adapter has an ad ready and the receiver asks for it; runs past the show delay.
    FakeUnit& ShowReady() {
        // The reference is taken before the show and returned, so a caller can still end this view
        // after the rotation has gone on to another network.
        FakeUnit& unit = Current();
        unit.ReadyReward();
        Own();
        Manager().ShowRewardAd();
        // The network's show follows 0.5 s after the call, so 0.6 s ends with the ad on screen and
        // the overlay still up.
        Wait(0.6);
        return unit;
    }
    // Only the network keys remain, in the order of the requests, which lets a test compare the
    // rotation as a plain list.
    std::vector<std::string> RewardRequests(std::size_t mark = 0) {
        std::vector<std::string> out;
        for (const auto& line : LogsStartingWith("Requesting Reward Ad-> ", mark))
            out.push_back(line.substr(std::string("Requesting Reward Ad-> ").size()));
        return out;
    }
};

TEST_F(AdShow, CompletedViewsMoveTheRotationOnNetworkByNetwork) {
    StartThree();
    for (int view = 0; view < 3; ++view) ShowReady().SucceedReward();
    // Three views give four requests: the preload's own, then one after each completed view. The
    // last wraps from slot 0 to vu in slot 1.
    EXPECT_EQ(RewardRequests(), (std::vector<std::string>{"vu", "fb", "admob", "vu"}));
}

TEST_F(AdShow, FailedNetworksArePassedOverUntilNothingIsLeft) {
    StartThree();            // asks vu (slot 1) first
    Current().FailReward();  // vu failed: fb
    Current().FailReward();  // fb failed: admob
    EXPECT_EQ(RewardRequests(), (std::vector<std::string>{"vu", "fb", "admob"}));
    // A completed view does not clear the fail flags of other networks, so the scan passes vu and
    // fb and comes back to the adapter just used.
    ShowReady().SucceedReward();  // after admob, vu and fb are still failed: admob again
    EXPECT_EQ(RewardRequests().back(), "admob");
    const std::size_t mark = Mark();
    Current().FailReward();
    EXPECT_EQ(LogTexts(mark).back(), "No Reward ad to show");
    EXPECT_TRUE(Manager().allRewardAdFailed);
    // The report goes to the backend as a transfer and needs frames to get there, unlike the log
    // line and the flag, which are set within the failing call.
    ASSERT_TRUE(StepUntil([&] { return Params("ad_req_info", mark).size() == 1; }));
    EXPECT_EQ(Params("ad_req_info", mark)[0], (nlohmann::json{{"sus", 0}, {"ad", "admob"}}));
}

TEST_F(AdShow, AFailureOfAnAdapterThatIsNotCurrentOnlyMarksItFailed) {
    StartThree();
    const std::size_t mark = Mark();
    Unit(2).FailInterstitial();  // admob holds the interstitial position
    Unit(2).FailReward();        // vu is the current rewarded adapter
    // Time is allowed to pass so that a late report or request would be caught by the empty checks
    // below.
    Wait(0.5);
    EXPECT_TRUE(Unit(2).Failed(AdTypes::Interstitial));
    EXPECT_TRUE(Unit(2).Failed(AdTypes::Reward));
    EXPECT_TRUE(Params("ad_req_info", mark).empty());
    EXPECT_TRUE(LogsStartingWith("Requesting", mark).empty());
    Unit(2).FailReward();  // a second call finds it already passed over
    EXPECT_TRUE(Unit(2).Failed(AdTypes::Reward));
}

TEST_F(AdShow, ARewardedShowRaisesTheOverlayTellsTheReceiverAndShowsHalfASecondLater) {
    StartThree();
    Current().ReadyReward();
    Own();
    const std::size_t mark = Mark();
    Manager().ShowRewardAd();
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(Receiver().shows, 1);
    const double shown = Now();
    ASSERT_TRUE(StepUntilLogged("Fake vu show Reward", mark));
    EXPECT_NEAR(Now() - shown, 0.5, FRAME_SLACK);
    EXPECT_EQ(LogTexts(mark).front(), "Showing Reward Ad-> vu");
    // The next run starts after the network just shown.
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_REWARD_INDEX.name), 2);
    EXPECT_EQ(Receiver().closes, 0);
}

TEST_F(AdShow, ACompletedViewLowersTheOverlayTellsTheReceiverReportsAndRequestsTheNext) {
    StartThree();
    FakeUnit& shown = ShowReady();
    const std::size_t mark = Mark();
    shown.SucceedReward();
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 1);
    EXPECT_EQ(RewardRequests(mark), std::vector<std::string>{"fb"});
    ASSERT_TRUE(StepUntil([&] { return Params("ad_req_info", mark).size() == 1; }));
    EXPECT_EQ(Params("ad_req_info", mark)[0], (nlohmann::json{{"sus", 1}, {"ad", "vu"}}));
    Wait(0.6);
    EXPECT_FALSE(OverlayUp());
}

TEST_F(AdShow, ARepeatedCloseOfOneViewIsLoggedAndIgnored) {
    StartThree();
    FakeUnit& shown = ShowReady();
    shown.SucceedReward();
    const std::size_t mark = Mark();
    shown.SucceedReward();
    Wait(0.3);
    EXPECT_EQ(LogTexts(mark), std::vector<std::string>{"Ad closed without a shown view-> vu, Type-> Reward"});
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 1);
    EXPECT_TRUE(Params("ad_req_info", mark).empty());
}

TEST_F(AdShow, WithoutAnOverlayTheNetworkShowsAtOnceAndTheReceiverHearsNothing) {
    // The template is written by Start, so the overlay has to be taken out before StartThree.
    WithoutOverlay();
    StartThree();
    Current().ReadyReward();
    Own();
    const std::size_t mark = Mark();
    Manager().ShowRewardAd();
    // Both lines are there as soon as the call returns: the delay belongs to the overlay, and
    // without one there is nothing to wait for.
    EXPECT_EQ(LogTexts(mark), (std::vector<std::string>{"Showing Reward Ad-> vu", "Fake vu show Reward"}));
    Unit(1).SucceedReward();
    Wait(0.3);
    EXPECT_EQ(Receiver().shows, 0);
    EXPECT_EQ(Receiver().closes, 0);
}

TEST_F(AdShow, ShowingAnAdThatIsNotReadyDoesNothing) {
    StartThree();
    const std::size_t mark = Mark();
    Manager().ShowInterstitialAd();
    Manager().ShowRewardAd();
    Manager().ShowBannerAd();
    // Waiting past the show delay rules out a show that was scheduled without being logged.
    Wait(0.6);
    EXPECT_TRUE(LogTexts(mark).empty());
    EXPECT_FALSE(OverlayUp());
}

// Rewarded and interstitial ads wait for an explicit show call. A banner differs: a poll shows it
// once it becomes ready.
TEST_F(AdShow, AReadyHookAloneShowsNothing) {
    StartThree();
    const std::size_t mark = Mark();
    Current().ReadyReward();
    Current(AdTypes::Interstitial).ReadyInterstitial();
    Wait(0.6);
    EXPECT_TRUE(LogTexts(mark).empty());
}

TEST_F(AdShow, AShowThatFailsUnderTheOverlayLowersItAndTellsTheReceiver) {
    StartThree();
    FakeUnit& shown = ShowReady();
    const std::size_t mark = Mark();
    shown.FailReward();
    // The receiver gets the same close message as after a completed view, so a game paused for the
    // ad is released in both cases.
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_EQ(LogTexts(mark).at(1), "Ad failed while shown-> vu");
    EXPECT_EQ(RewardRequests(mark), std::vector<std::string>{"fb"});
    Wait(0.6);
    EXPECT_FALSE(OverlayUp());
}

TEST_F(AdShow, AnAdGoneDuringTheShowDelayLowersTheOverlayInsteadOfShowingNothing) {
    StartThree();
    Current().ReadyReward();
    Own();
    Manager().ShowRewardAd();
    // fb is made ready before vu fails, so the adapter that takes over the position already has an
    // ad when the delay runs out.
    Unit(2).ReadyReward();
    Unit(1).FailReward();  // during the wait: the rotation moves to fb, which has an ad, so fb shows
    Wait(0.6);
    EXPECT_EQ(LogsStartingWith("Fake fb show").size(), 1u);
    // The view was handed over and not ended, so the receiver must not hear a close before fb's
    // own.
    EXPECT_EQ(Receiver().closes, 0);
    Unit(2).SucceedReward();
    EXPECT_EQ(Receiver().closes, 1);

    Current().ReadyReward();  // admob
    Manager().ShowRewardAd();
    Current().FailReward();  // admob fails during the wait and nothing else is ready
    // The failure has already sent a request to fb, which the fake logs too. Marking after it
    // leaves a show as the one thing that could add a "Fake" line here.
    const std::size_t mark = Mark();
    Wait(0.6);
    EXPECT_TRUE(LogsStartingWith("Fake", mark).empty());
    // The second close comes from the end of the delay, when the manager finds no ad to show and
    // lowers the overlay by itself.
    EXPECT_EQ(Receiver().closes, 2);
    Wait(0.6);
    EXPECT_FALSE(OverlayUp());
}

TEST_F(AdShow, ASecondShowWhileOneIsOnItsWayIsRefused) {
    StartThree();
    Current().ReadyReward();
    Own();
    Manager().ShowRewardAd();
    Manager().ShowRewardAd();
    Wait(0.6);
    EXPECT_EQ(LogsStartingWith("Fake vu show").size(), 1u);
    // The refused call must not repeat the receiver's message either, or the shows and closes it
    // counts would no longer pair up.
    EXPECT_EQ(Receiver().shows, 1);
    EXPECT_EQ(LogsStartingWith("A full-screen ad is already showing").size(), 1u);
}

TEST_F(AdShow, ErrorsOfAnAdaptersRequestAndShowAreLoggedAndAbsorbed) {
    FakeFields("vu", R"("requestThrows": true, "showThrows": true)");
    StartThree();
    EXPECT_EQ(LogsStartingWith("Requesting reward ad failed -> "),
              std::vector<std::string>{"Requesting reward ad failed -> fake failure"});
    EXPECT_EQ(Manager().curRewardIndex, 1);  // the position stays on its pick
    ShowReady();
    EXPECT_EQ(LogsStartingWith("Showing reward ad failed -> "),
              std::vector<std::string>{"Showing reward ad failed -> fake failure"});
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_REWARD_INDEX.name), 2);
}

TEST_F(AdShow, AnInterstitialViewRotatesOnItsOwn) {
    ManagerFields(R"("preloadInterstitial": true)");
    StartThree();
    FakeUnit& unit = Current(AdTypes::Interstitial);
    unit.ReadyInterstitial();
    Own();
    Manager().ShowInterstitialAd();
    Wait(0.6);
    const std::size_t mark = Mark();
    unit.SucceedInterstitial();
    EXPECT_EQ(LogsStartingWith("Requesting Interstitial Ad-> ", mark),
              std::vector<std::string>{"Requesting Interstitial Ad-> fb"});
    EXPECT_EQ(Manager().curRewardIndex, 1);
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_FALSE(store->HasKey(kolibri::KEY_AD_WINDOW_COUNT.name));
}

TEST_F(AdShow, OneBannerPollAtATimeShowsAReadyBannerOnce) {
    StartThree();  // the preload's poll waits on vu
    // Both calls arrive while the preload's poll is still waiting. If each started a poll of its
    // own, the ready banner would be shown up to three times.
    Manager().LoadBannerOnStart();
    Manager().LoadBannerOnStart();
    const std::size_t mark = Mark();
    Current(AdTypes::Banner).ReadyBanner();
    Wait(0.5);
    EXPECT_EQ(LogsStartingWith("Showing Banner Ad-> ", mark).size(), 1u);
    // Counting every line of the fakes also excludes a second banner request during the wait.
    EXPECT_EQ(LogsStartingWith("Fake", mark).size(), 1u);
}

TEST_F(AdShow, ABannerViewIsReportedOnceWithoutTouchingTheOverlay) {
    StartThree();
    FakeUnit& banner = Current(AdTypes::Banner);
    banner.ReadyBanner();
    ASSERT_TRUE(StepUntilLogged("Showing Banner Ad-> " + banner.Name()));
    ShowReady();  // a rewarded ad on screen
    const std::size_t mark = Mark();
    banner.SucceedBanner();
    EXPECT_EQ(LogTexts(mark), std::vector<std::string>{"Ad has been shown successfully!"});
    EXPECT_EQ(Receiver().closes, 0);
    EXPECT_TRUE(OverlayUp());
    // The network reporting its impression again is the same banner view: one report to the backend.
    banner.SucceedBanner();
    EXPECT_EQ(LogTexts(mark).back(),
              "Banner success without a shown banner-> " + banner.Name() + ", Type-> Banner");
    Wait(0.5);
    EXPECT_EQ(Params("ad_req_info", mark).size(), 1u);
}

}  // namespace
}  // namespace kolibri::test
