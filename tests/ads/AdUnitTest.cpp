// The adapter contract on its own: the flags the hooks keep, what a disabled entry reads as, and hooks
// reported while no manager is set.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

// Exercises one adapter with no ad manager around it, so a flag can change only through the hook
// or setter a test has just called. The engine comes up from a build.json without scenes, and the
// fixture puts a FakeUnit on an object of its own. Each test calls Init first, because what the
// getters answer depends on the entry it passes as well as on the flags.
EngineSetup Scratch() {
    EngineSetup setup = GameOnScratch();
    setup.files.emplace_back("build.json", R"({"scenes": []})");
    return setup;
}

class AdUnitContract : public EngineFixture {
  protected:
    AdUnitContract() : EngineFixture(Scratch()) {
        engine->Registry().Add<FakeUnit>("FakeUnit");
        unit = &Make("Adapter").AddComponent<FakeUnit>();
    }
    void Init(bool enabled, bool loaded = true) {
        Vantor::AdUnitData d;
        d.name = "vu";
        d.banner = "b";
        d.interstitial = "i";
        d.reward = "r";
        d.enabled = enabled;
        // Must come before Initialize: with false the unit is still starting up afterwards, which
        // is the state the SetLoaded test begins from.
        unit->startsLoaded = loaded;
        unit->Initialize(d);
    }
    FakeUnit* unit = nullptr;
};

TEST_F(AdUnitContract, HooksKeepTheReadyFlagsAndWithoutAManagerDoNothingElse) {
    Init(true);
    const std::size_t mark = Mark();
    for (const AdTypes type : Vantor::ALL_AD_TYPES) EXPECT_FALSE(unit->CheckReady(type));
    unit->ReadyBanner();
    unit->ReadyInterstitial();
    unit->ReadyReward();
    for (const AdTypes type : Vantor::ALL_AD_TYPES) EXPECT_TRUE(unit->CheckReady(type));
    unit->FailBanner();
    unit->SucceedInterstitial();
    // Earning does not end the ad, so the reward flag stays up, while the failure and the close
    // take theirs down.
    unit->Earn();
    EXPECT_FALSE(unit->CheckReady(AdTypes::Banner));
    EXPECT_FALSE(unit->CheckReady(AdTypes::Interstitial));
    EXPECT_TRUE(unit->CheckReady(AdTypes::Reward));
    // The manager marks failures; a hook without one leaves the fail flag alone.
    EXPECT_FALSE(unit->CheckFail(AdTypes::Banner));
    EXPECT_TRUE(LogTexts(mark).empty());
    EXPECT_FALSE(unit->CheckReady(static_cast<AdTypes>(7)));
}

TEST_F(AdUnitContract, FailFlagsAreSetAndResetPerTypeOrAllAtOnce) {
    Init(true);
    unit->SetFail(AdTypes::Banner);
    unit->SetFail(AdTypes::Reward);
    EXPECT_TRUE(unit->CheckFail(AdTypes::Banner));
    EXPECT_FALSE(unit->CheckFail(AdTypes::Interstitial));
    unit->ResetFail(AdTypes::Banner);
    EXPECT_FALSE(unit->CheckFail(AdTypes::Banner));
    EXPECT_TRUE(unit->CheckFail(AdTypes::Reward));
    unit->ResetFail();
    EXPECT_FALSE(unit->CheckFail(AdTypes::Reward));
}

TEST_F(AdUnitContract, ADisabledEntryReadsAsFailedAndNotLoadedWhateverItsFlags) {
    Init(false);
    for (const AdTypes type : Vantor::ALL_AD_TYPES) EXPECT_TRUE(unit->CheckFail(type));
    EXPECT_FALSE(unit->Loaded());
    // The raw field keeps its value; it is the getter that answers false for a disabled entry.
    EXPECT_TRUE(unit->loaded);
}

TEST_F(AdUnitContract, WritingLoadedAlsoEndsTheStartUp) {
    Init(true, false);
    EXPECT_FALSE(unit->initialized);
    EXPECT_FALSE(unit->Loaded());
    // Even false counts as an answer: the start-up is over, but nothing is loaded.
    unit->SetLoaded(false);
    EXPECT_TRUE(unit->initialized);
    EXPECT_FALSE(unit->Loaded());
    unit->SetLoaded(true);
    EXPECT_TRUE(unit->Loaded());
    EXPECT_EQ(unit->Name(), "vu");
}

}  // namespace
}  // namespace kolibri::test
