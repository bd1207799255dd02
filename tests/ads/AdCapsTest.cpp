// The rewarded caps: the hourly frequency window on the device's local clock, the cool-down and the
// ads-left count, through complete views with their verification.
#include <gtest/gtest.h>

#include <chrono>

#include "ads/AdFixture.h"
#include "platform/store/SavedKeys.h"

namespace kolibri::test {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Two kinds of time are at work. The hourly window reads this hand-set clock, which moves only
// through Advance, while the cool-down passes with the engine's frames through Wait. A test can
// therefore move one without the other.
class AdCaps : public AdFixture {
  protected:
    // Mid-June, far from any change of daylight saving time.
    AdCaps() : clock(std::chrono::sys_days{std::chrono::June / 15 / 2024} + std::chrono::hours(10)) {
        engine->GetTime().SetClock([this] { return clock; });
    }
    void StartWith(int frequency, int elapse, int perDay = 10) {
        AdConfig config{{{"admob"}}};
        config.frequency = frequency;
        config.elapse = elapse;
        config.perDay = perDay;
        Start(config);
        Own();
    }
    // One rewarded view, watched to the end and verified; the next ad is ready when it has closed.
    void Watch(bool verified = true) {
        // The unit is held by reference through the whole view, so it is the one shown that gets
        // closed. The last line asks for the current unit afresh, since closing may have changed
        // it.
        Vantor::AdUnit& unit = *Manager().GetCurUnit(Vantor::AdTypes::Reward);
        unit.ReadyReward();
        Manager().ShowRewardAd();
        Wait(0.6);
        // Marked before the reward is earned, so that only this view's verification counts and not
        // one left in the trace by an earlier view.
        const std::size_t mark = Mark();
        if (verified) {
            static_cast<FakeUnit&>(unit).Earn();
            // The reply must be in before the ad closes, so the tests see a fixed order:
            // verification first, then close. A failed assertion here leaves only Watch, and the
            // calling test goes on.
            ASSERT_TRUE(StepUntil([&] {
                return Traced(mark).Of("http_done", {{"api", "ssv_add"}}).size() == 1;
            }));
        }
        unit.SucceedReward();
        Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    }
    void Advance(std::chrono::system_clock::duration by) { clock += by; }

    std::chrono::system_clock::time_point clock;
};

TEST_F(AdCaps, WithFrequencyOneAClosedViewClosesTheWindowUntilAnHourAfterItOpened) {
    backend->Reply("ssv_add", R"({"success":"yes","frequency":1,"elapse":0,"perDay":9})");
    StartWith(1, 0);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    EXPECT_TRUE(Manager().rewardAvailable());  // opens the window at 1 without comparing
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 1);
    Watch(false);                               // closed unrewarded: 2
    EXPECT_FALSE(Manager().rewardAvailable());  // 2 + 1 > 1
    // 59 and 60 minutes bracket the limit: exactly one hour is already enough.
    Advance(minutes(59));
    EXPECT_FALSE(Manager().rewardAvailable());
    Advance(minutes(1));
    EXPECT_TRUE(Manager().rewardAvailable());  // an hour after the window opened: a new one
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 1);
}

// A verified view adds 2 to the count where an unrewarded one adds 1, so the count goes 1, 3, 5.
// An offer needs count + 1 to be at most 5.
TEST_F(AdCaps, WithFrequencyFiveTwoVerifiedViewsFitInOneWindow) {
    StartWith(5, 0);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    struct Step {
        bool available;
        int count;
    };
    std::vector<Step> seen;
    for (int view = 0; view < 3; ++view) {
        seen.push_back({Manager().rewardAvailable(), store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name)});
        if (!seen.back().available) break;
        Watch();
        Advance(minutes(10));
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].available);
    EXPECT_EQ(seen[0].count, 1);
    EXPECT_TRUE(seen[1].available);  // 3 + 1
    EXPECT_EQ(seen[1].count, 3);
    EXPECT_FALSE(seen[2].available);  // 5 + 1
    EXPECT_EQ(seen[2].count, 5);
    // The two views moved the clock by 20 minutes, so these 40 complete the hour.
    Advance(minutes(40));  // an hour after the window opened
    EXPECT_TRUE(Manager().rewardAvailable());
}

TEST_F(AdCaps, AClockSetBackOpensNoWindow) {
    StartWith(1, 0);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    EXPECT_TRUE(Manager().rewardAvailable());
    Watch(false);
    // The time since the window opened is now minus five hours. Taking its size without the sign
    // would wrongly start a new window; instead the count of 2 still stands against a frequency of
    // 1.
    Advance(-std::chrono::hours(5));
    EXPECT_FALSE(Manager().rewardAvailable());
}

TEST_F(AdCaps, TheCoolDownHoldsOffTheNextOfferForElapseSeconds) {
    backend->Reply("ssv_add", R"({"success":"yes","frequency":0,"elapse":20,"perDay":9})");
    StartWith(0, 30);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    EXPECT_TRUE(Manager().rewardAvailable());
    Watch();  // the close starts 30 s from the configuration; the verification came first with 20 s
    const double closed = Now();
    EXPECT_FALSE(Manager().rewardAvailable());
    // What has passed since the close is taken off, so this check falls at 29.5 s and the next at
    // about 30.1 s. A cool-down of 20 s would already fail the first.
    Wait(29.5 - (Now() - closed));
    EXPECT_FALSE(Manager().rewardAvailable());
    Wait(0.6);
    EXPECT_TRUE(Manager().rewardAvailable());
}

// Frequency 0 sets no limit, yet the count is kept: 1 for opening the window plus 2 for each of
// four verified views makes 9. The offers continue although the fixture's own reply to "ssv_add"
// carries a frequency of 5 and an elapse of 30.
TEST_F(AdCaps, NoFrequencyAndNoCoolDownStillCountTheWindow) {
    StartWith(0, 0);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    for (int view = 0; view < 4; ++view) {
        EXPECT_TRUE(Manager().rewardAvailable()) << view;
        Watch();
    }
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 9);
}

// The unit is ready, so the refusal comes from the cap alone, and five more seconds of frames do
// not lift it.
TEST_F(AdCaps, WithPerDayZeroRewardedAdsAreNeverOffered) {
    StartWith(0, 0, 0);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    EXPECT_FALSE(Manager().rewardAvailable());
    Wait(5.0);
    EXPECT_FALSE(Manager().rewardAvailable());
}

TEST_F(AdCaps, ADisabledConfigurationOffersNothingAndLeavesTheWindowAlone) {
    AdConfig config{{{"admob"}}};
    config.enabled = false;
    Start(config);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    EXPECT_FALSE(Manager().rewardAvailable());
    // With an enabled configuration the same question would have stored a count of 1.
    EXPECT_FALSE(store->HasKey(kolibri::KEY_AD_WINDOW_COUNT.name));
}

TEST_F(AdCaps, TheWindowStartIsTheLocalDateAndTimeToTheSecond) {
    StartWith(1, 0);
    Manager().GetCurUnit(Vantor::AdTypes::Reward)->ReadyReward();
    Manager().rewardAvailable();
    // The local calendar fields are read back as if they were UTC, so the stored number encodes
    // the wall clock and not the instant. In a zone two hours ahead it is 7200 more than the plain
    // epoch seconds.
    const std::time_t t = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(store->GetString(kolibri::KEY_AD_WINDOW_START.name), std::to_string(timegm(&local)));
}

}  // namespace
}  // namespace kolibri::test
