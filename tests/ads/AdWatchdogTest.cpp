// What keeps rewarded ads coming and the player out from under a dead overlay: the watchdog that ends a
// full-screen view no network reports on, or one that never closes, as a failed show; the duplicated close
// that must not spend the next ad; the next ad asked for after an ignored close; refused configurations said
// once; the cap on the units used from one reply; and the reason the control panel gives for no offer.
#include <gtest/gtest.h>

#include <chrono>

#include "ads/AdFixture.h"
#include "platform/store/SavedKeys.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

constexpr float SHOW_REPORT = 2.0f;
constexpr float VIEW_LIMIT = 8.0f;

class AdWatchdog : public AdFixture {
  protected:
    AdWatchdog() {
        ManagerFields(R"("preloadInterstitial": true, "showReportSeconds": 2, "viewLimitSeconds": 8)");
    }
    FakeUnit& Current(AdTypes type) { return dynamic_cast<FakeUnit&>(*Manager().GetCurUnit(type)); }
    void Show(AdTypes type) {
        Own();
        type == AdTypes::Reward ? Manager().ShowRewardAd() : Manager().ShowInterstitialAd();
    }
    static void Ready(FakeUnit& unit, AdTypes type) {
        type == AdTypes::Reward ? unit.ReadyReward() : unit.ReadyInterstitial();
    }
    static void Close(FakeUnit& unit, AdTypes type) {
        type == AdTypes::Reward ? unit.SucceedReward() : unit.SucceedInterstitial();
    }
    static void Fail(FakeUnit& unit, AdTypes type) {
        type == AdTypes::Reward ? unit.FailReward() : unit.FailInterstitial();
    }
};

struct SilentCase {
    const char* name;
    AdTypes type;
    bool opens;  // the network says the ad is on screen, then never closes it
};

class AdSilentShow : public AdWatchdog, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(AdSilentShow, EndsAsAFailedShowOnceItsTimeIsUpAndLateReportsChangeNothing) {
    const auto [name, type, opens] = GetParam();
    Start({{{"admob"}, {"vu"}}});
    FakeUnit& unit = Current(type);
    Ready(unit, type);
    const std::size_t mark = Mark();
    Show(type);
    Wait(0.5);  // the overlay's delay: the network is asked to show now, and the watchdog counts from here
    if (opens) unit.Open(type);
    const double limit = opens ? VIEW_LIMIT : SHOW_REPORT;
    Wait(limit - 0.1);
    EXPECT_TRUE(OverlayUp());  // not before its time
    EXPECT_EQ(Receiver().closes, 0);
    Wait(0.2);
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_TRUE(unit.Failed(type));  // the type's fail hook: passed over until a reset
    EXPECT_EQ(LogsStartingWith(opens ? "The ad view did not end in time-> "
                                     : "No word from the network on the shown ad-> ",
                               mark),
              std::vector<std::string>{(opens ? "The ad view did not end in time-> "
                                              : "No word from the network on the shown ad-> ") +
                                       unit.Name() + ", Type-> " + std::string(ToString(type))});
    EXPECT_EQ(LogsStartingWith("Ad Request failed-> " + unit.Name(), mark).size(), 1u);
    Wait(0.6);
    EXPECT_FALSE(OverlayUp());
    const std::size_t late = Mark();
    // The network wakes up: closes, pays and fails the view it was asked to show long ago.
    Close(unit, type);
    unit.Earn();
    Fail(unit, type);
    Wait(1.0);
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_EQ(Receiver().rewards, 0);
    EXPECT_TRUE(backend->Received("ssv_req").empty());
    EXPECT_TRUE(LogsStartingWith("Ad has been shown successfully!", late).empty());
    EXPECT_TRUE(LogsStartingWith("Ad Request failed-> ", late).empty());
    EXPECT_EQ(LogsStartingWith("Late report ignored-> " + unit.Name(), late).size(), 1u);
    EXPECT_EQ(Params("ad_req_info", mark).size(), 1u);  // the one failure the watchdog reported
}

INSTANTIATE_TEST_SUITE_P(Views, AdSilentShow,
                         ::testing::Values(SilentCase{"SilentReward", AdTypes::Reward, false},
                                           SilentCase{"SilentInterstitial", AdTypes::Interstitial, false},
                                           SilentCase{"EndlessReward", AdTypes::Reward, true},
                                           SilentCase{"EndlessInterstitial", AdTypes::Interstitial, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdWatchdog, AReportedViewEndsNormallyAndLeavesNothingArmed) {
    Start({{{"admob"}, {"vu"}}});
    FakeUnit& unit = Current(AdTypes::Reward);
    unit.ReadyReward();
    Show(AdTypes::Reward);
    Wait(0.5);
    unit.Open(AdTypes::Reward);
    Wait(SHOW_REPORT + 1.0);  // past the first limit: the network has spoken
    unit.SucceedReward();
    EXPECT_EQ(Receiver().closes, 1);
    Wait(VIEW_LIMIT);
    EXPECT_EQ(Receiver().closes, 1);
    EXPECT_FALSE(unit.Failed(AdTypes::Reward));
}

TEST_F(AdWatchdog, ADuplicatedCloseOnOneNetworkLeavesItsNextAdReady) {
    Start({{{"admob"}}});
    FakeUnit& unit = Unit(0);
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        unit.ReadyReward();
        ASSERT_TRUE(Manager().rewardAvailable());
        Show(AdTypes::Reward);
        Wait(0.6);
        const std::size_t mark = Mark();
        unit.SucceedReward();  // the view ends; the manager asks the same network for the next ad
        EXPECT_EQ(LogsStartingWith("Fake admob request Reward", mark).size(), 1u);
        unit.ReadyReward();    // it has loaded
        unit.SucceedReward();  // and the close comes again, late
        EXPECT_EQ(LogsStartingWith("Ad closed without a shown view-> admob", mark).size(), 1u);
        EXPECT_TRUE(unit.CheckReady(AdTypes::Reward));
        EXPECT_TRUE(Manager().rewardAvailable());
        EXPECT_EQ(Receiver().closes, view);
    }
}

TEST_F(AdWatchdog, AnIgnoredCloseWithNoAdLoadedOrLoadingAsksForTheNext) {
    Start({{{"admob"}}});
    FakeUnit& unit = Unit(0);
    unit.FailReward();        // the preload's request failed; nothing is left to ask
    Manager().ResetAllAds();  // back in the rotation, but nothing is asked for
    const std::size_t mark = Mark();
    unit.SucceedReward();  // a stray close from the network
    EXPECT_EQ(LogsStartingWith("Fake admob request Reward", mark).size(), 1u);
}

// [SECTION] Configuration

struct UnusableConfigCase {
    const char* name;
    std::string reply;
    std::string line;
};

class AdUnusableConfiguration : public AdFixture, public ::testing::WithParamInterface<UnusableConfigCase> {};

TEST_P(AdUnusableConfiguration, SaysWhyOnceAndOfferNothing) {
    WriteAssets();
    backend->Reply("game_ads", GetParam().reply);
    Load("Ads");
    ASSERT_TRUE(StepUntil([&] { return Vantor::AdManager::instance && Manager().curAdData; }));
    Wait(65.0);  // two restart periods
    EXPECT_EQ(LogsStartingWith("Ad configuration "), std::vector<std::string>{GetParam().line});
    EXPECT_FALSE(Manager().rewardAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AdUnusableConfiguration,
    ::testing::Values(
        UnusableConfigCase{"NotJson", "units: admob",
                           "Ad configuration refused-> the reply is not an ad configuration"},
        UnusableConfigCase{"NotAnObject", "[1, 2]",
                           "Ad configuration refused-> the reply is not an ad configuration"},
        UnusableConfigCase{"NotYes", R"({"success": "no", "enabled": true, "units": []})",
                           R"(Ad configuration refused-> success is "no")"},
        UnusableConfigCase{"NoSuccess", R"({"enabled": true})",
                           R"(Ad configuration refused-> success is "")"},
        UnusableConfigCase{"NoUnits", R"({"success": "yes", "enabled": true, "perDay": 3})",
                           "Ad configuration without ads-> no ad units"},
        UnusableConfigCase{"EmptyUnits", R"({"success": "yes", "enabled": true, "perDay": 3, "units": []})",
                           "Ad configuration without ads-> no ad units"},
        UnusableConfigCase{
            "EveryUnitDisabled",
            R"({"success": "yes", "enabled": true, "units": [{"name": "admob", "enabled": false},
                              {"name": "vu", "enabled": false}]})",
            "Ad configuration without ads-> every unit disabled"},
        UnusableConfigCase{
            "NoUsableUnit",
            R"({"success": "yes", "enabled": true, "perDay": 3, "units": [{"name": "admob", "enabled": false},
                    {"name": "nobody", "enabled": true}]})",
            "Ad configuration refused-> no enabled unit of a known network"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdWatchdog, AReplyWithMoreUnitsThanTheCapUsesTheFirstOnesAndSaysSoOnce) {
    std::vector<UnitEntry> units;
    for (int i = 0; i < 40; ++i) units.push_back({i % 2 ? "vu" : "admob"});
    Start({units});
    EXPECT_EQ(Manager().AdUnitCount(), static_cast<int>(Vantor::AdManager::MAX_AD_UNITS));
    EXPECT_EQ(Manager().curAdData->units.size(), Vantor::AdManager::MAX_AD_UNITS);
    EXPECT_EQ(LogsStartingWith("Ad configuration lists "),
              std::vector<std::string>{"Ad configuration lists 40 units; only the first 32 are used"});
    EXPECT_TRUE(LogsStartingWith("Ad configuration refused-> ").empty());
}

// [SECTION] Why no ad

class AdWhyNoAd : public AdFixture {
  protected:
    std::string Why() { return Manager().WhyNoReward(); }
};

TEST_F(AdWhyNoAd, NamesTheFirstTestThatFailsInTheOfferOrder) {
    AdConfig config{{{"admob"}, {"vu", true}, {"fb"}}};
    config.frequency = 3;
    config.elapse = 20;
    FakeFields("fb", R"("startsLoaded": false)");
    const auto start = std::chrono::sys_days{std::chrono::March / 3 / 2025} + std::chrono::hours(9);
    engine->GetTime().SetClock([&] {
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(Now()));
    });
    Start(config);
    // vu (slot 1) was asked first; it fails, and admob is asked.
    Unit(1).FailReward();
    EXPECT_EQ(Why(), "No network ready: admob loading, vu failed, fb not started");
    Unit(0).ReadyReward();
    EXPECT_TRUE(Manager().rewardAvailable());
    EXPECT_EQ(Why(), "");
    Own();
    Manager().ShowRewardAd();
    Wait(0.6);
    Unit(0).SucceedReward();
    EXPECT_EQ(Why(), "Cool-down: 20 s left");
    Wait(5.0);
    EXPECT_EQ(Why(), "Cool-down: 15 s left");
    // The window opened at the first offer test; three counted events fill it.
    Write(*store, KEY_AD_WINDOW_COUNT, 3);
    Wait(16.0);
    const std::string opened = Read(*store, KEY_AD_WINDOW_START);
    EXPECT_EQ(Why(), "Frequency window: 3 of 3, reopens at 10:00");
    Write(*store, KEY_AD_WINDOW_COUNT, 1);
    Manager().totalAdLeft = 0;
    EXPECT_EQ(Why(), "No ads left");
    Manager().curAdData->enabled = false;
    EXPECT_EQ(Why(), "Disabled by the ad configuration");
    EXPECT_FALSE(opened.empty());
}

}  // namespace
}  // namespace kolibri::test
