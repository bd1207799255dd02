// What every network's adapter must do in the game, one typed test over the seven networks, each on its own
// sandbox stand-in in a running manager: a watched rewarded ad pays once and ends once, one closed early
// earns nothing, one that fails to show ends the view, one that runs longer than the watchdog's first limit
// is not cut short, SDK events from the network's own thread still reach the hooks on the main thread, a
// network that duplicates its events still gives one view per offer, and a network that never answers on a
// shown ad cannot keep the overlay up. Each network's own events and lines are in its own test file.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/adapters/AdColonyUnit.h"
#include "ads/adapters/AdMobUnit.h"
#include "ads/adapters/AdapterFixture.h"
#include "ads/adapters/AppLovUnit.h"
#include "ads/adapters/EngineAdUnit.h"
#include "ads/adapters/FaceBookAdUnit.h"
#include "ads/adapters/IronSourceUnit.h"
#include "ads/adapters/vungleUnit.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

template <class Adapter>
struct Network;
template <>
struct Network<Vantor::AdMobUnit> {
    static constexpr const char* KEY = "admob";
};
template <>
struct Network<Vantor::AppLovUnit> {
    static constexpr const char* KEY = "adlov";
};
template <>
struct Network<Vantor::IronSourceUnit> {
    static constexpr const char* KEY = "is";
};
template <>
struct Network<Vantor::vungleUnit> {
    static constexpr const char* KEY = "vu";
};
template <>
struct Network<Vantor::AdColonyUnit> {
    static constexpr const char* KEY = "adcol";
};
template <>
struct Network<Vantor::FaceBookAdUnit> {
    static constexpr const char* KEY = "fb";
};
template <>
struct Network<Vantor::EngineAdUnit> {
    static constexpr const char* KEY = "velox";
};

template <class Adapter>
class AdNetworks : public AdapterFixture<Adapter> {
  protected:
    AdNetworks() : AdapterFixture<Adapter>(Network<Adapter>::KEY) {
        // A silent network costs the tests a few seconds, not the game's ten.
        this->ManagerFields(R"("showReportSeconds": 3, "viewLimitSeconds": 30)");
    }

    // Waits for a rewarded ad (ironSource's first request finds no video: the restart asks again), shows it
    // as the result scene would, and runs until the receiver hears the view end.
    bool WatchOne() {
        const int closes = this->Receiver().closes;
        if (!this->StepUntil([&] { return this->Manager().rewardAvailable(); })) return false;
        this->Manager().ShowRewardAd();
        return this->StepUntil([&] { return this->Receiver().closes == closes + 1; });
    }
    long Count(const std::string& report) const {
        const auto& r = const_cast<AdNetworks*>(this)->Reports();
        return std::count(r.begin(), r.end(), report);
    }
};

using AllNetworks =
    ::testing::Types<Vantor::AdMobUnit, Vantor::AppLovUnit, Vantor::IronSourceUnit, Vantor::vungleUnit,
                     Vantor::AdColonyUnit, Vantor::FaceBookAdUnit, Vantor::EngineAdUnit>;
TYPED_TEST_SUITE(AdNetworks, AllNetworks);

TYPED_TEST(AdNetworks, AWatchedRewardedAdPaysOnceAndEndsOnce) {
    this->StartNetwork("fill all,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(this->WatchOne());
    this->Reports().clear();
    ASSERT_TRUE(this->StepUntil([&] { return this->Receiver().rewards == 1; }));
    this->Wait(1.0);
    EXPECT_EQ(this->backend->Received("ssv_req").size(), 1u);
    EXPECT_EQ(this->Receiver().rewards, 1);
    EXPECT_EQ(this->Receiver().closes, 1);
    EXPECT_FALSE(this->OverlayUp());
}

TYPED_TEST(AdNetworks, ARewardedAdClosedBeforeItsEndEarnsNothing) {
    this->StartNetwork("fill all,viewSeconds=3,earlyCloseRate=1");
    this->Reports().clear();
    ASSERT_TRUE(this->WatchOne());
    this->Wait(1.0);
    EXPECT_EQ(this->Count("SucceedReward"), 1);
    EXPECT_EQ(this->Count("GrandReward"), 0);
    EXPECT_EQ(this->Receiver().rewards, 0);
    EXPECT_TRUE(this->backend->Received("ssv_req").empty());
}

TYPED_TEST(AdNetworks, ARewardedAdThatFailsToShowEndsTheViewAsAFailure) {
    this->StartNetwork("fill all,showFailRate=1");
    ASSERT_TRUE(this->StepUntil([&] { return this->Manager().rewardAvailable(); }));
    this->Reports().clear();
    this->Manager().ShowRewardAd();
    ASSERT_TRUE(this->StepUntil([&] { return this->Receiver().closes == 1; }));
    EXPECT_GE(this->Count("FailReward"), 1);
    EXPECT_EQ(this->Count("GrandReward"), 0);
    EXPECT_TRUE(this->Net().CheckFail(AdTypes::Reward));
    this->Wait(0.6);
    EXPECT_FALSE(this->OverlayUp());
    EXPECT_EQ(this->Receiver().rewards, 0);
}

TYPED_TEST(AdNetworks, EventsFromTheNetworksOwnThreadReachTheHooksOnTheMainThread) {
    this->StartNetwork("fill all,threaded=1,viewSeconds=1,closeSeconds=0.3");
    ASSERT_TRUE(this->WatchOne());
    ASSERT_TRUE(this->StepUntil([&] { return this->Receiver().rewards == 1; }));
    EXPECT_EQ(this->Count("SucceedReward"), 1);
    const auto& threads = this->Net().reportThreads;
    ASSERT_FALSE(threads.empty());
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(),
                            [](std::thread::id id) { return id == std::this_thread::get_id(); }));
}

TYPED_TEST(AdNetworks, HeavilyDuplicatedEventsStillGiveOneViewPerOfferForTheWholeRun) {
    this->StartNetwork("fill all,duplicateRate=0.5,loadSeconds=0.1,viewSeconds=1,closeSeconds=0.2");
    constexpr int OFFERS = 6;
    for (int offer = 1; offer <= OFFERS; ++offer) {
        SCOPED_TRACE(offer);
        ASSERT_TRUE(this->WatchOne());
        EXPECT_EQ(this->Receiver().shows, offer);
        EXPECT_EQ(this->Receiver().closes, offer);
    }
    this->Wait(2.0);
    EXPECT_LE(this->backend->Received("ssv_req").size(), static_cast<std::size_t>(OFFERS));
    EXPECT_EQ(this->Receiver().closes, OFFERS);
}

TYPED_TEST(AdNetworks, AViewLongerThanTheWatchdogsFirstLimitRunsToItsEndOnceTheNetworkSaysItOpened) {
    this->StartNetwork("fill all,viewSeconds=8,closeSeconds=0.3");
    ASSERT_TRUE(this->StepUntil([&] { return this->Manager().rewardAvailable(); }));
    this->Reports().clear();
    ASSERT_TRUE(this->WatchOne());
    EXPECT_TRUE(this->LogsStartingWith("No word from the network").empty());
    ASSERT_TRUE(this->StepUntil([&] { return this->Receiver().rewards == 1; }));
    EXPECT_EQ(this->Count("FailReward"), 0);
    EXPECT_EQ(this->Count("SucceedReward"), 1);
}

TYPED_TEST(AdNetworks, ALongInterstitialIsNotCutShortEither) {
    this->ManagerFields(R"("preloadInterstitial": true, "showReportSeconds": 3, "viewLimitSeconds": 30)");
    this->StartNetwork("fill all,viewSeconds=8,closeSeconds=0.3");
    ASSERT_TRUE(this->StepUntil([&] { return this->Net().CheckReady(AdTypes::Interstitial); }));
    this->Reports().clear();
    this->Manager().ShowInterstitialAd();
    ASSERT_TRUE(this->StepUntil([&] { return this->Receiver().closes == 1; }));
    EXPECT_TRUE(this->LogsStartingWith("No word from the network").empty());
    EXPECT_EQ(this->Count("FailInterstitial"), 0);
    EXPECT_EQ(this->Count("SucceedInterstitial"), 1);
}

TYPED_TEST(AdNetworks, ANetworkThatNeverAnswersOnAShownAdCannotKeepTheOverlayUp) {
    this->StartNetwork("fill all,silentShowRate=1");
    ASSERT_TRUE(this->StepUntil([&] { return this->Manager().rewardAvailable(); }));
    this->Reports().clear();
    const std::size_t mark = this->Mark();
    this->Manager().ShowRewardAd();
    const double shownAt = this->Now();
    ASSERT_TRUE(this->StepUntil([&] { return this->Receiver().closes == 1; }));
    EXPECT_NEAR(this->Now() - shownAt, 0.5 + 3.0, 0.1);  // the show delay, then the watchdog's limit
    EXPECT_EQ(this->LogsStartingWith("No word from the network on the shown ad-> ", mark).size(), 1u);
    EXPECT_EQ(this->Count("FailReward"), 1);
    this->Wait(0.6);
    EXPECT_FALSE(this->OverlayUp());
    EXPECT_EQ(this->Receiver().closes, 1);
}

}  // namespace
}  // namespace kolibri::test
