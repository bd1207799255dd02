// The bonus round on the real "Bonus" scene: round length and growth, banking once however the round
// ends, the target the opponent's returns hit, the broken racket at the last target and the way back.
#include <gtest/gtest.h>

#include "frontend/Autoplay.h"
#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "match/PowerupBallSpawner.h"
#include "match/Target.h"
#include "platform/store/SavedKeys.h"
#include "platform/ui/Image.h"
#include "support/CaseName.h"

namespace kolibri::test {
// Every type here is this file's own.
namespace {

namespace {}

// Brings the bonus scene to its end in different ways and checks what is paid, saved and shown.
// LoadBonus saves a level, loads the scene and sets the limit; each Return then feeds the opponent
// one ball, which pays one diamond while the round runs. The round ends after the saved level plus
// three hits or at a point event, and then the diamonds and the new level go to the store, which
// the helpers read back. Further cases time the way out, check which strike breaks the racket, and
// let the bot play five rounds on one store.
class BonusRound : public MatchFixture {
  protected:
    void LoadBonus(int bonusMax, int maxTargets) {
        // Saved before loading, so the scene starts with this level. With 0 the key is left
        // unwritten, which serves as the state before a first round.
        if (bonusMax > 0) Write(*store, KEY_BONUS_MAX, bonusMax);
        Load("Bonus");
        Manager().maxBonusTargets = maxTargets;
    }
    // The opponent returns a ball the player hit, the way its trigger zone meets it.
    void Return() {
        GameManager& gm = Manager();
        // Serve runs before ballScript is dereferenced, so each return works on the ball then in
        // play.
        gm.Serve();
        Ball& ball = *gm.ballScript;
        ball.SetLastHit(true);
        Opponent& o = TheOpponent();
        ball.GetTransform().SetPosition(o.GetTransform().Position() + glm::vec3(0.0f, 1.0f, 1.0f));
        // Cleared by hand because returns follow one another without a frame between them, and a
        // flag left by the previous one must not block the next.
        o.justHit = false;
        o.OnTriggerEnter(ball.GetObject());
    }
    int Diamonds() const { return Read(*store, KEY_DIAMONDS); }
    int BonusMax() const { return Read(*store, KEY_BONUS_MAX); }
    std::size_t SceneLoads(const std::string& name) const { return Events("scene", {{"name", name}}).size(); }
};

TEST_F(BonusRound, IsTheMatchManagerInBonusModeWithATargetOnTheScenesOwnOpponent) {
    LoadBonus(0, 6);
    EXPECT_TRUE(Manager().bonus);
    EXPECT_EQ(Manager().opponent.Get(), &TheOpponent()) << "the scene's own figure, paired by playerOnly";
    EXPECT_EQ(ThePlayer().opponent.Get(), &TheOpponent().GetObject());
    EXPECT_EQ(TheOpponent().player.Get(), &ThePlayer().GetObject());
    EXPECT_NE(TheOpponent().GetObject().GetComponentInChildren<Target>(), nullptr);
    EXPECT_FALSE(Find("Canvas/Diamonds").ActiveSelf()) << "the count shows at the first hit";
    EXPECT_EQ(engine->GetScene().FindComponent<PowerupBallSpawner>(), nullptr);
}

TEST_F(BonusRound, EveryReturnHitsTheTargetAndPaysADiamond) {
    LoadBonus(0, 6);
    Return();
    EXPECT_EQ(CountCalls("Hit"), 1u);
    EXPECT_EQ(Events("trigger", {{"obj", "Opponent/Target"}, {"name", "Hit"}}).size(), 1u);
    EXPECT_EQ(Events("create", {{"obj", "Broken target"}}).size(), 1u);
    EXPECT_EQ(Manager().bonusDiamonds, 1);
    EXPECT_TRUE(Find("Canvas/Diamonds").ActiveSelf());
    RunFor(0.2);
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Diamonds"}, {"value", "1"}}).size(), 1u);
    EXPECT_EQ(Events("trigger", {{"obj", "Canvas/Diamonds"}, {"name", "Play"}}).size(), 1u);
}

struct LengthCase {
    const char* name;
    int bonusMax;
    int maxTargets;
    int hits;  // the round's length: "Bonus max" + 3
    int bonusMaxAfter;
};

class RoundLength : public BonusRound, public ::testing::WithParamInterface<LengthCase> {};

// ThirdRound starts at level 2, so four returns leave the round open and the fifth ends it: 5
// diamonds are banked and the level becomes 3. At level 3 the length 3 + 3 already equals the
// limit of 6, so the level stays. A saved 5 is not cut back either: that round takes 8 hits and
// leaves 5.
TEST_P(RoundLength, CompletesAtBonusMaxPlusThreeAndGrowsUntilTheLimit) {
    const LengthCase& c = GetParam();
    LoadBonus(c.bonusMax, c.maxTargets);
    for (int i = 0; i < c.hits - 1; ++i) Return();
    EXPECT_FALSE(Manager().resetting) << "one target still to hit";
    EXPECT_EQ(CountCalls("BonusDone"), 0u);
    Return();
    EXPECT_TRUE(Manager().resetting);
    EXPECT_FALSE(Find("Canvas/Diamonds").ActiveSelf());
    EXPECT_EQ(Diamonds(), c.hits);
    EXPECT_EQ(BonusMax(), c.bonusMaxAfter);
    EXPECT_EQ(
        Events("text", {{"obj", "Canvas/Bonus popup/Text"}, {"value", "+" + std::to_string(c.hits)}}).size(),
        1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, RoundLength,
                         ::testing::Values(LengthCase{"FirstRound", 0, 6, 3, 1},
                                           LengthCase{"ThirdRound", 2, 6, 5, 3},
                                           LengthCase{"AtTheLimit", 3, 6, 6, 3},
                                           LengthCase{"BeyondTheLimitStays", 5, 6, 8, 5}),
                         CaseName{});

TEST_F(BonusRound, LostAtOnceBanksNothingShowsPlusZeroAndStillGrows) {
    LoadBonus(0, 6);
    // No return came before, so nothing is earned, yet the level rises from 0 to 1: growth does
    // not depend on completing the round.
    Manager().LosePoint();
    EXPECT_EQ(CountCalls("BonusDone"), 1u);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(BonusMax(), 1);
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Bonus popup/Text"}, {"value", "+0"}}).size(), 1u);
}

TEST_F(BonusRound, PopupThenTransitionThenBackToTheFirstScene) {
    LoadBonus(0, 6);
    const double t0 = Now();
    Manager().WinPoint();
    // Long enough for the whole way out: popup at once, transition after 1 second, first scene
    // 0.25 seconds later.
    RunFor(1.5);
    const auto popup = FirstTime("trigger", {{"obj", "Canvas/Bonus popup"}, {"name", "Play"}});
    const auto transition = FirstTime("trigger", {{"obj", "Canvas/Transition"}, {"name", "transition"}});
    const auto loaded = FirstTime("scene", {{"index", 0}});
    ASSERT_TRUE(popup && transition && loaded);
    EXPECT_NEAR(*popup, t0, FRAME_SLACK);
    EXPECT_NEAR(*transition, t0 + 1.0, FRAME_SLACK);
    EXPECT_NEAR(*loaded, t0 + 1.25, FRAME_SLACK);
}

// However the round ends, it banks once: later hits and point events change nothing.
struct AfterEndCase {
    const char* name;
    bool completed;  // the last target was hit; otherwise a point event ended the round after one hit
    int diamonds;
};

class AfterTheEnd : public BonusRound, public ::testing::WithParamInterface<AfterEndCase> {};

TEST_P(AfterTheEnd, HitsAndPointEventsChangeNothing) {
    const AfterEndCase& c = GetParam();
    LoadBonus(0, 6);
    Return();
    // Level 0 needs three hits, so two more returns complete the round with 3 diamonds; otherwise
    // it closes on the 1 already earned.
    if (c.completed) {
        Return();
        Return();
    } else {
        Manager().LosePoint();
    }
    // The ball rolls on: another return, the ball in a zone, a fireball landing.
    Return();
    Manager().WinPoint();
    Manager().FireBall();
    Return();
    // Runs past the 1.25 seconds of the way out, so a second popup or scene load would be in the
    // trace by now.
    RunFor(1.5);
    EXPECT_EQ(CountCalls("BonusDone"), 1u);
    EXPECT_EQ(Diamonds(), c.diamonds);
    EXPECT_EQ(BonusMax(), 1) << "one step per round";
    EXPECT_EQ(Events("trigger", {{"obj", "Canvas/Bonus popup"}, {"name", "Play"}}).size(), 1u);
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Bonus popup/Text"}}).size(), 1u);
    EXPECT_EQ(SceneLoads("Loader"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ends, AfterTheEnd,
                         ::testing::Values(AfterEndCase{"Completed", true, 3},
                                           AfterEndCase{"Missed", false, 1}),
                         CaseName{});

struct RacketCase {
    const char* name;
    int bonusMax;
    int hitsBefore;
    bool breaks;
};

class LastTarget : public BonusRound, public ::testing::WithParamInterface<RacketCase> {};

// The racket breaks when the hits so far are one short of the round's length: level 2 gives a
// length of 5, so 4 earlier hits break it and 3 do not.
TEST_P(LastTarget, TheStrikeAimedAtItBreaksTheRacket) {
    const RacketCase& c = GetParam();
    LoadBonus(c.bonusMax, 10);
    // Sets the hit count directly, so no serve or return comes before the strike under test.
    Manager().bonusDiamonds = c.hitsBefore;
    Player& p = ThePlayer();
    ASSERT_TRUE(p.showBar);
    Pointer(PointerEvent::Kind::Down, TOUCH);
    Step();
    Pointer(PointerEvent::Kind::Move, TOUCH + glm::vec2(0.0f, -80.0f));
    Step();
    ASSERT_EQ(CountCalls("ServeHit"), 1u);
    EXPECT_EQ(p.racket->ActiveSelf(), !c.breaks);
    EXPECT_EQ(Events("create", {{"obj", "Broken racket"}}).size(), c.breaks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Strikes, LastTarget,
                         ::testing::Values(RacketCase{"FirstOfThree", 0, 0, false},
                                           RacketCase{"SecondOfThree", 0, 1, false},
                                           RacketCase{"ThirdOfThree", 0, 2, true},
                                           RacketCase{"FifthOfFive", 2, 4, true},
                                           RacketCase{"FourthOfFive", 2, 3, false}),
                         CaseName{});

TEST_F(BonusRound, AutoplayedRoundsGrowUntilEveryRoundHasTheLongestLength) {
    // Whole rounds through the touch path; whatever the bot hits, each round adds its hits and one level.
    int level = 0;
    int diamonds = 0;
    // The starting levels are 0, 1, 2, 3 and 3, so the rounds last at most 3, 4, 5, 6 and 6 hits.
    for (int round = 0; round < 5; ++round) {
        // Emptied so the counts below cover this round alone, while the store keeps its diamonds
        // from round to round.
        trace.str({});
        Write(*store, KEY_BONUS_MAX, level);
        Load("Bonus");
        Manager().maxBonusTargets = 6;
        Autoplay bot(static_cast<std::uint64_t>(round + 1));
        // Stops after 3600 frames at the latest; a round still open then fails the BonusDone
        // check.
        for (int i = 0; i < 60 * 60 && engine->Scenes().CurrentName() == "Bonus"; ++i) {
            bot.BeforeFrame(*engine);
            Step();
        }
        const auto hits = static_cast<int>(CountCalls("AddBonus"));
        ASSERT_EQ(CountCalls("BonusDone"), 1u) << "round " << round;
        EXPECT_LE(hits, level + 3);
        diamonds += hits;
        level = std::min(level + 1, 3);
        EXPECT_EQ(Diamonds(), diamonds) << "round " << round;
        EXPECT_EQ(BonusMax(), level) << "round " << round;
    }
}

}  // namespace
}  // namespace kolibri::test
