// The AdMob adapter on the sandbox's AdMob stand-in: each SDK event's log line and report, the test ids,
// and what a watched, a failed and a closed ad of each kind lead to in the manager.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "ads/adapters/AdMobUnit.h"

namespace kolibri::test {
namespace {

using Vantor::AdMobUnit;
using Vantor::AdTypes;

class AdMob : public AdFixture {
  protected:
    // Has to come before Start, which builds the admob unit from the template named here.
    AdMob() { UseTemplate("admob", "Ads/AdMob"); }
    void StartAdMob(const std::string& policy, bool testOnly = false) {
        UsePolicy(policy);
        Start({{{"admob", true, "", testOnly}}});
        Own();
    }
    // The cast is to a reference, so a unit of another class throws std::bad_cast here instead of
    // giving a null pointer.
    AdMobUnit& Adapter() { return dynamic_cast<AdMobUnit&>(*Manager().GetAdUnit(0)); }
    bool Logged(const std::string& line, std::size_t mark = 0) {
        const auto log = LogTexts(mark);
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Log lines after `mark` among `wanted`, in the order they were written.
    std::vector<std::string> Among(const std::vector<std::string>& wanted, std::size_t mark) {
        // Repeated lines are kept, so comparing the result with a list also proves that each line
        // was written just once.
        std::vector<std::string> out;
        for (const auto& line : LogTexts(mark))
            if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
        return out;
    }
};

TEST_F(AdMob, StartsWithoutAKeyAndLoadsABannerAndARewardedAd) {
    StartAdMob("fill all");
    ASSERT_TRUE(StepUntil([&] { return Adapter().CheckReady(AdTypes::Reward); }));
    EXPECT_TRUE(Logged("Admob initialization completed."));
    EXPECT_TRUE(Adapter().Loaded());
    EXPECT_TRUE(Logged("AdMob AdLoaded event received"));
    ASSERT_TRUE(StepUntilLogged("Showing Banner Ad-> admob"));
    EXPECT_TRUE(Logged("Admob Banner Loaded event received"));
    Step();
    ASSERT_TRUE(sandbox->Banner().has_value());
    // The banner is 320 by 50 and sits at the bottom, as top is false.
    EXPECT_EQ(sandbox->Banner()->placement.width, 320);
    EXPECT_EQ(sandbox->Banner()->placement.height, 50);
    EXPECT_FALSE(sandbox->Banner()->placement.top);
}

TEST_F(AdMob, ALoadThatGetsNoAdReportsTheNetworksMessageAndFails) {
    StartAdMob("no fill");
    ASSERT_TRUE(StepUntilLogged("Ad Request failed-> admob, Type-> Reward"));
    ASSERT_TRUE(StepUntilLogged("Ad Request failed-> admob, Type-> Banner"));
    EXPECT_TRUE(Logged("Admob Error message: No fill."));
    // Failed and ready are separate answers of the adapter, so both are checked.
    EXPECT_TRUE(Adapter().CheckFail(AdTypes::Reward));
    EXPECT_FALSE(Adapter().CheckReady(AdTypes::Reward));
}

TEST_F(AdMob, AWatchedRewardedAdReportsTheRewardAndThenTheCloseEachOnce) {
    // The countdown takes 2 s and the close follows 0.5 s later, so with the ad shown at t the
    // reward is due at t + 2.0 and the close at t + 2.5.
    StartAdMob("fill all,viewSeconds=2,closeSeconds=0.5");
    ASSERT_TRUE(StepUntil([&] { return Adapter().CheckReady(AdTypes::Reward); }));
    const std::size_t mark = Mark();
    Manager().ShowRewardAd();
    ASSERT_TRUE(StepUntil([&] { return Receiver().closes == 1 && Receiver().rewards == 1; }));
    EXPECT_EQ(Among({"Admob Rewarded Ad Opening event received",
                     "Admob Rewarded Ad Rewarded event received for 1 Reward",
                     "Admob Rewarded Ad Closed event received", "Ad has been shown successfully!"},
                    mark),
              (std::vector<std::string>{"Admob Rewarded Ad Opening event received",
                                        "Admob Rewarded Ad Rewarded event received for 1 Reward",
                                        "Admob Rewarded Ad Closed event received",
                                        "Ad has been shown successfully!"}));
    // One watched ad leads to exactly one reward request to the backend.
    EXPECT_EQ(backend->Received("ssv_req").size(), 1u);
    // The reward came when the countdown ended, the close half a second later.
    const auto reward = Traced(mark).FirstTime("ad", {{"op", "reward"}});
    const auto closed = Traced(mark).FirstTime("ad", {{"op", "closed"}});
    const auto shown = Traced(mark).FirstTime("ad", {{"op", "shown"}});
    // The three times are optional values, so they must be known to exist before they are
    // subtracted.
    ASSERT_TRUE(reward && closed && shown);
    // Events are handled frame by frame, so the times can only match to within FRAME_SLACK.
    EXPECT_NEAR(*reward - *shown, 2.0, FRAME_SLACK);
    EXPECT_NEAR(*closed - *reward, 0.5, FRAME_SLACK);
}

TEST_F(AdMob, ARewardedAdThatFailsToShowReportsAFailureAndLowersTheOverlay) {
    // Loads still succeed under this policy. The ad becomes ready first, and the failure belongs
    // to the show and not to the load.
    StartAdMob("fill all,showFailRate=1");
    ASSERT_TRUE(StepUntil([&] { return Adapter().CheckReady(AdTypes::Reward); }));
    const std::size_t mark = Mark();
    Manager().ShowRewardAd();
    // The receiver is told of a close for a failed show too, so a caller waiting for the end of
    // the view is not left hanging.
    ASSERT_TRUE(StepUntil([&] { return Receiver().closes == 1; }));
    EXPECT_TRUE(Logged("Admob Error message: The ad failed to show.", mark));
    EXPECT_TRUE(Logged("Ad Request failed-> admob, Type-> Reward", mark));
    EXPECT_TRUE(Adapter().CheckFail(AdTypes::Reward));
}

TEST_F(AdMob, AnInterstitialReportsItsCloseAsAShownInterstitial) {
    // Set before the start, so that an interstitial is requested without a show having asked for
    // one.
    ManagerFields(R"("preloadInterstitial": true)");
    StartAdMob("fill all,viewSeconds=1,closeSeconds=0.2");
    ASSERT_TRUE(StepUntil([&] { return Adapter().CheckReady(AdTypes::Interstitial); }));
    EXPECT_TRUE(Logged("Admob Inst Ad Loaded event received"));
    const std::size_t mark = Mark();
    Manager().ShowInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return Receiver().closes == 1; }));
    // The mark was taken after the preload, so the request line here is the one for the next ad,
    // made after the close.
    EXPECT_EQ(Among({"AdMob Ad Opening event received", "Admob Ad Closed event received",
                     "Requesting Interstitial Ad-> admob"},
                    mark),
              (std::vector<std::string>{"AdMob Ad Opening event received", "Admob Ad Closed event received",
                                        "Requesting Interstitial Ad-> admob"}));
}

TEST_F(AdMob, ABannersClosedPageReportsABannerNotAnInterstitial) {
    StartAdMob("fill all,bannerClickRate=1,closeSeconds=0.2");
    // This is the same line an interstitial's close writes, so the log line alone does not tell
    // the kinds apart; the checks below do.
    ASSERT_TRUE(StepUntilLogged("Admob Ad Closed event received"));
    Step();
    EXPECT_TRUE(Logged("AdMob Ad Opened event received"));
    EXPECT_TRUE(Logged("Ad has been shown successfully!"));
    // A close taken for an interstitial's would ask for the next interstitial and count as a close
    // for the receiver. Neither may happen.
    EXPECT_TRUE(LogsStartingWith("Requesting Interstitial Ad-> ").empty());
    EXPECT_EQ(Receiver().closes, 0);
    EXPECT_FALSE(store->HasKey("ad.fq"));
}

struct IdCase {
    const char* name;
    bool testOnly;
    std::string banner, interstitial, reward;
};

class AdMobIds : public AdMob, public ::testing::WithParamInterface<IdCase> {};

TEST_P(AdMobIds, TestOnlyEntriesRequestTheNetworksTestIds) {
    StartAdMob("fill all", GetParam().testOnly);
    EXPECT_EQ(Adapter().BannerId(), GetParam().banner);
    EXPECT_EQ(Adapter().InterstitialId(), GetParam().interstitial);
    EXPECT_EQ(Adapter().RewardId(), GetParam().reward);
}

// The expected test ids are the adapter's own constants, so this shows that they are chosen, not
// what they contain. The names given to the cases become part of the test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(Entries, AdMobIds,
                         ::testing::Values(IdCase{"Configured", false, "admob-b", "admob-i", "admob-r"},
                                           IdCase{"TestOnly", true, AdMobUnit::TEST_BANNER_ID,
                                                  AdMobUnit::TEST_INTERSTITIAL_ID,
                                                  AdMobUnit::TEST_REWARDED_ID}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMob, ShowingBeforeAnyRequestDoesNothing) {
    // With both preloads off, the adapter has no ad of any kind when the shows are called.
    ManagerFields(R"("preloadBanner": false, "preloadReward": false)");
    StartAdMob("fill all");
    const std::size_t mark = Mark();
    // Called on the adapter directly, because the manager would test for a ready ad first.
    Adapter().ShowBanner();
    Adapter().ShowInterstitial();
    Adapter().ShowReward();
    // Leaves time for a delayed show to turn up in the trace before it is checked.
    Wait(0.5);
    EXPECT_TRUE(Traced(mark).Of("ad").empty());
}

TEST_F(AdMob, WithoutAnSdkTheAdapterIsLoggedAndNeverPicked) {
    // The fixture's own sandbox goes first and the engine's entry is then replaced by null, both
    // before Start, so the adapter finds no SDK when it initializes.
    sandbox.reset();
    engine->Provide<adsdk::AdSandbox>(nullptr);
    Start({{{"admob"}}});
    EXPECT_TRUE(Logged("AdObj initialization failed... "));
    // The unit keeps its place in the manager's list, which is why Adapter() still finds it, but
    // it is not loaded. With no other network configured, the reward request ends with no ad to
    // show.
    EXPECT_FALSE(Adapter().Loaded());
    EXPECT_TRUE(Logged("No Reward ad to show"));
}

}  // namespace
}  // namespace kolibri::test
