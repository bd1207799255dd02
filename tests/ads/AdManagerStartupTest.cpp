// The ad manager's start-up: adapter slots from the configuration, saved rotation positions, the preload's
// wait for slow SDKs, failing adapters, the 30-second restart and one manager across scene loads.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "platform/store/SavedKeys.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

// Runs the ad manager in a live scene with scripted adapters and judges its start-up by its state,
// its log lines and the values in the store. Templates, adapter fields and saved keys have to be
// set before Start, which writes the scene, answers the configuration and returns once the preload
// has issued its requests. From there a test moves things on by waiting in game time or by calling
// a fake network's hooks. A log mark taken before such a step keeps the start-up's own lines out
// of the comparison.
class AdStartup : public AdFixture {
  protected:
    // An empty name stands for a slot without an adapter, so comparing the whole list checks the
    // number of slots as well as their order.
    std::vector<std::string> Slots() {
        std::vector<std::string> names;
        for (int i = 0; i < Manager().AdUnitCount(); ++i)
            names.push_back(Manager().GetAdUnit(i) ? Manager().GetAdUnit(i)->Name() : "");
        return names;
    }
};

// The expected list is as long as the configuration's: a disabled entry takes no place among the
// adapters but leaves an empty slot at the end.
struct SlotCase {
    const char* name;
    std::vector<UnitEntry> units;
    std::vector<std::string> slots;
};

class AdSlots : public AdStartup, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(AdSlots, EnabledEntriesFillFromTheFrontAndUnknownKeysKeepAnEmptySlot) {
    // Only the units are given; the other settings keep their defaults, including the success
    // value "yes" that lets the adapters be built.
    Start({GetParam().units});
    EXPECT_EQ(Slots(), GetParam().slots);
}

// In DisabledAndUnknown, admob takes slot 0, vu is skipped, xx uses up slot 1 without an adapter,
// fb lands in slot 2, and slot 3 stays empty because of the skipped entry.
INSTANTIATE_TEST_SUITE_P(
    Configurations, AdSlots,
    ::testing::Values(
        SlotCase{"UnknownKeyInTheMiddle", {{"admob"}, {"xx"}, {"vu"}}, {"admob", "", "vu"}},
        SlotCase{"DisabledFirst", {{"admob", false}, {"vu"}, {"fb"}}, {"vu", "fb", ""}},
        SlotCase{"DisabledAndUnknown", {{"admob"}, {"vu", false}, {"xx"}, {"fb"}}, {"admob", "", "fb", ""}},
        SlotCase{"CaseMatters", {{"AdMob"}, {"is"}}, {"", "is"}},
        SlotCase{"AllSeven",
                 {{"admob"}, {"velox"}, {"adcol"}, {"adlov"}, {"is"}, {"vu"}, {"fb"}},
                 {"admob", "velox", "adcol", "adlov", "is", "vu", "fb"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdStartup, AnEmptyListGivesNoAdaptersAndEveryPreloadedTypeFindsNothing) {
    // The default success value still counts, so there is an adapter list with no slots in it,
    // unlike the refused configuration in the next test.
    Start({});
    EXPECT_EQ(Manager().AdUnitCount(), 0);
    const auto log = LogTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), "Ad objects initialized"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "No Banner ad to show"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "No Reward ad to show"), log.end());
    EXPECT_TRUE(Manager().allBannerAdFailed);
    EXPECT_TRUE(Manager().allRewardAdFailed);
    EXPECT_FALSE(Manager().rewardAvailable());
    const std::size_t mark = Mark();
    // One second past the 30-second period, so exactly one check falls into the wait; it runs even
    // with no adapters to reset.
    Wait(31.0);
    EXPECT_EQ(LogsStartingWith("Checking ad failed...", mark).size(), 1u);
}

TEST_F(AdStartup, AConfigurationWithoutSuccessLeavesTheManagerWithoutAdaptersForTheRun) {
    AdConfig config{{{"admob"}}};
    // The success value is compared exactly: the capital letter is enough to refuse the
    // configuration. The reply is still kept, so its rating can be read.
    config.success = "Yes";
    Start(config);
    EXPECT_FALSE(Manager().curAdUnits.has_value());
    EXPECT_EQ(Manager().curAdData->success, "Yes");
    EXPECT_EQ(Manager().IPRating(), 5);
    // Showing and requesting both have to cope with a missing adapter list here, not merely an
    // empty one.
    Manager().ShowRewardAd();
    Manager().RequestRewardAd();
    EXPECT_EQ(LogTexts().back(), "No Reward ad to show");
    EXPECT_FALSE(Manager().rewardAvailable());
    Wait(31.0);
    // The periodic check never starts without an accepted configuration, whereas an empty but
    // accepted list does get it.
    EXPECT_TRUE(LogsStartingWith("Checking ad failed...").empty());
}

struct SavedCase {
    const char* name;
    // One value is written to all three keys. No value means the keys are never written, which is
    // a different case from a stored -1.
    std::optional<int> saved;  // "ad.banner", "ad.inst" and "ad.reward"
    std::string firstReward;   // the network the first rewarded request asks
    bool logged;               // "Starting indices: ..."
};

class AdSavedPositions : public AdStartup, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(AdSavedPositions, TheFirstRequestScansFromAfterTheSavedPosition) {
    // The positions are read during start-up, so they must be in the store before Start.
    if (const auto saved = GetParam().saved) {
        for (const IntKey& key : {KEY_AD_BANNER_INDEX, KEY_AD_INTERSTITIAL_INDEX, KEY_AD_REWARD_INDEX})
            Write(*store, key, *saved);
    }
    Start({{{"admob"}, {"vu"}, {"fb"}}});
    // Comparing the whole list also proves that the preload asked one rewarded network and no
    // second one.
    EXPECT_EQ(LogsStartingWith("Requesting Reward Ad-> "),
              std::vector<std::string>{"Requesting Reward Ad-> " + GetParam().firstReward});
    const auto indices = LogsStartingWith("Starting indices: ");
    if (GetParam().logged) {
        const std::string s = std::to_string(*GetParam().saved);
        // The log shows the value as it was saved, even one outside the list: a saved 5 gives "5,
        // 5, 5".
        EXPECT_EQ(indices, std::vector<std::string>{"Starting indices: " + s + ", " + s + ", " + s});
    } else {
        EXPECT_TRUE(indices.empty());
    }
}

// With three slots, a saved 1 starts the scan at slot 2 (fb), and a saved 2 goes past the end and
// back to slot 0 (admob). With nothing saved the scan starts at slot 1 (vu), just as if position 0
// had been saved.
INSTANTIATE_TEST_SUITE_P(Positions, AdSavedPositions,
                         ::testing::Values(SavedCase{"FirstRunAsksSlotOneFirst", std::nullopt, "vu", false},
                                           SavedCase{"MinusOneScansFromSlotZero", -1, "admob", true},
                                           SavedCase{"BeyondTheListScansFromSlotZero", 5, "admob", true},
                                           SavedCase{"SavedOneAsksSlotTwo", 1, "fb", true},
                                           SavedCase{"SavedLastWrapsToSlotZero", 2, "admob", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a banner can show in the run decides whether the game's canvases keep its band free. Until this
// run's configuration is read, the last run's answer stands; the configuration's own answer is kept for the
// next run.
struct OutlookCase {
    const char* name;
    std::optional<int> kept;  // "ad.hasbanner" from the last run
    AdConfig config;
    bool possible;
};

class AdBannerOutlook : public AdStartup, public ::testing::WithParamInterface<OutlookCase> {};

TEST_P(AdBannerOutlook, TheConfigurationSaysWhetherABannerCanShowAndTheNextRunStartsByIt) {
    const OutlookCase& c = GetParam();
    if (c.kept) Write(*store, KEY_AD_BANNER_EXPECTED, *c.kept);
    // The steps of Start are done by hand because Start runs on past the configuration's arrival,
    // and the kept answer can only be seen between the manager's creation and that moment.
    WriteAssets();
    backend->Reply("game_ads", AdConfigJson(c.config));
    Load("Ads");
    ASSERT_TRUE(StepUntil([] { return Vantor::AdManager::instance != nullptr; }));
    const BannerOutlook kept = !c.kept        ? BannerOutlook::Unknown
                               : *c.kept == 1 ? BannerOutlook::Possible
                                              : BannerOutlook::None;
    EXPECT_EQ(engine->GetBannerOutlook(), kept) << "before the configuration";
    ASSERT_TRUE(StepUntil([&] { return Manager().curAdData.has_value(); }));
    EXPECT_EQ(engine->GetBannerOutlook(), c.possible ? BannerOutlook::Possible : BannerOutlook::None);
    // The new answer replaces the kept one in both directions: a kept 0 becomes 1 in
    // OnlyTheLastEntryHasABanner, and a kept 1 becomes 0 in NoEntryHasABanner.
    EXPECT_EQ(Read(*store, KEY_AD_BANNER_EXPECTED), c.possible ? 1 : 0);
}

// The entry is enabled, known and has a banner unit, so the refusal alone can make the answer
// None.
AdConfig Refused() {
    AdConfig config{{{"admob"}}};
    config.success = "no";
    return config;
}

// In an entry the second value is the enabled flag and the sixth the banner flag; the ones between
// are spelled out only to reach it. An unknown network's banner unit does not count: xx alone
// gives None, and xx beside vu gives Possible because of vu.
INSTANTIATE_TEST_SUITE_P(
    Configurations, AdBannerOutlook,
    ::testing::Values(
        OutlookCase{"ABannerUnitOfAKnownNetwork", std::nullopt, {{{"xx"}, {"vu"}}}, true},
        OutlookCase{"OnlyTheLastEntryHasABanner", 0, {{{"admob", true, "", false, "", false}, {"fb"}}}, true},
        OutlookCase{"NoEntryHasABanner",
                    1,
                    {{{"admob", true, "", false, "", false}, {"vu", true, "", false, "", false}}},
                    false},
        OutlookCase{"TheBannerUnitIsDisabled", 1, {{{"admob", false}}}, false},
        OutlookCase{"OnlyAnUnknownNetworkHasOne", 1, {{{"xx"}}}, false},
        OutlookCase{"NoUnits", std::nullopt, {}, false},
        OutlookCase{"RefusedConfiguration", 1, Refused(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ironSource places its banners by the app key: its entry needs no banner unit for one to show.
TEST_F(AdStartup, AnIronSourceEntryCanShowABannerWithoutABannerUnit) {
    UseTemplate("is", "Ads/IronSource");
    // Neither entry has a banner unit, and the case above with admob and vu gives None for that,
    // so the answer here comes from the "is" entry.
    Start({{{"admob", true, "", false, "", false}, {"is", true, "", false, "", false}}});
    EXPECT_EQ(engine->GetBannerOutlook(), BannerOutlook::Possible);
}

// With no backend there is no configuration: no banner in this run, and nothing kept for the next.
TEST_F(EngineFixture, WithoutABackendNoBannerCanShowAndTheLastRunsAnswerIsKept) {
    Restart(GameAssets());
    Write(*store, KEY_AD_BANNER_EXPECTED, 1);
    Load("Match");
    ASSERT_NE(TheScene().FindComponent<Vantor::AdManager>(), nullptr);
    EXPECT_EQ(engine->GetBannerOutlook(), BannerOutlook::Possible) << "as the last run saw it";
    Step(3);
    EXPECT_EQ(engine->GetBannerOutlook(), BannerOutlook::None);
    // The stored value changes only when a configuration has been read, so the next run again
    // starts from Possible.
    EXPECT_EQ(Read(*store, KEY_AD_BANNER_EXPECTED), 1);
}

TEST_F(AdStartup, AnAdapterWhoseInitializeThrowsStaysInItsSlotNotLoaded) {
    FakeFields("vu", R"("initThrows": true)");
    Start({{{"admob"}, {"vu"}, {"fb"}}});
    const auto log = LogTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), "AdObj initialization failed... "), log.end());
    ASSERT_NE(Manager().GetAdUnit(1), nullptr);
    EXPECT_FALSE(Manager().GetAdUnit(1)->Loaded());
    // This flag is set even though Initialize threw, so it does not mean the adapter can be used;
    // Loaded tells that, and the scan below passes the slot over.
    EXPECT_TRUE(Manager().GetAdUnit(1)->initialized);
    // First run: slot 1 would be first, but it never initialised.
    EXPECT_EQ(LogsStartingWith("Requesting Reward Ad-> "),
              std::vector<std::string>{"Requesting Reward Ad-> fb"});
}

TEST_F(AdStartup, ThePreloadGivesUpWaitingForAStartingSdkAfterAHundredAndOnePolls) {
    FakeFields("admob", R"("startsLoaded": false)");
    Start({{{"admob"}}});
    // 101 polls at 0.1 s make the 10.1 seconds measured at the end of this test.
    EXPECT_EQ(Manager().initWaitTime, 101);
    const auto log = LogTexts();
    // Giving up is not logged as a finished initialisation, yet the preload still goes on to its
    // requests and finds no usable network.
    EXPECT_EQ(std::find(log.begin(), log.end(), "Ad objects initialized"), log.end());
    EXPECT_EQ(LogsStartingWith("No Reward ad to show").size(), 1u);
    // About ten seconds of polls at 0.1 s, counted from the configuration's arrival.
    const auto arrived = Events("http_done", {{"api", "game_ads"}});
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_NEAR(Now() - arrived[0]["time"].get<double>(), 10.1, 0.2);
}

TEST_F(AdStartup, EveryThirtySecondsAPreloadedTypeWithNothingLeftIsResetAndRequestedAgain) {
    Start({{{"admob"}, {"vu"}}});
    // The order matters: failing slot 1 moves the request on to slot 0, and failing that one
    // leaves no network for the type.
    Unit(1).FailReward();  // first run: slot 1 first
    Unit(0).FailReward();
    EXPECT_TRUE(Manager().allRewardAdFailed);
    const std::size_t mark = Mark();
    Wait(30.5);
    const auto log = LogTexts(mark);
    // The full list shows that only the rewarded type is reset, since banners have not run out,
    // and that the scan goes on from slot 0 to slot 1 (vu).
    EXPECT_EQ(log, (std::vector<std::string>{"Checking ad failed...", "Resetting ads -> Reward",
                                             "Requesting Reward Ad-> vu", "Fake vu request Reward"}));
    EXPECT_FALSE(Manager().allRewardAdFailed);
    // Slot 0 is not the one asked again, so its flag can only have been cleared by the reset.
    EXPECT_FALSE(Unit(0).Failed(AdTypes::Reward));
}

TEST_F(AdStartup, ResetAllAdsClearsEveryFlagWithoutRequesting) {
    Start({{{"admob"}, {"vu"}}});
    // Two types on two adapters, so a reset that covers just one type or one slot would be caught.
    Unit(0).SetFail(AdTypes::Banner);
    Unit(1).SetFail(AdTypes::Interstitial);
    const std::size_t mark = Mark();
    Manager().ResetAllAds();
    // An exact match: any request made by the reset would add a line.
    EXPECT_EQ(LogTexts(mark), std::vector<std::string>{"Reset all Ads"});
    EXPECT_FALSE(Unit(0).Failed(AdTypes::Banner));
    EXPECT_FALSE(Unit(1).Failed(AdTypes::Interstitial));
}

TEST_F(AdStartup, ALaterSceneWithAnAdLoaderKeepsTheOneManagerAndItsAdaptersAndAsksForABanner) {
    Start({{{"admob"}, {"vu"}}});
    Vantor::AdManager* first = &Manager();
    Vantor::AdUnit* adapter = Manager().GetAdUnit(0);
    const std::size_t mark = Mark();
    LoadAgain();
    Wait(1.0);
    EXPECT_EQ(&Manager(), first);
    EXPECT_EQ(Manager().GetAdUnit(0), adapter);
    EXPECT_TRUE(Traced(mark).Of("create").empty());
    EXPECT_TRUE(Traced(mark).Of("http", {{"api", "game_ads"}}).empty());
    EXPECT_EQ(LogsStartingWith("Requesting Banner Ad-> ", mark).size(), 1u);
    int managers = 0;
    // Counts the managers in the scene as well, because the pointer comparison above would not
    // notice a second one living beside the first.
    for (const auto& o : TheScene().Objects())
        if (o->GetComponent<Vantor::AdManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace kolibri::test
