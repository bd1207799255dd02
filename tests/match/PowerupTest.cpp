// The power-up of a regular match: one spawn in `chance` attempts on the line across the court, one at a
// time, and the player's shot through it turning the ball into a fireball.
#include <gtest/gtest.h>

#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "match/PowerupBall.h"
#include "match/PowerupBallSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/CaseName.h"

namespace kolibri::test {
// Every type here is this file's own.
namespace {

// Shared ground for the tests below: the fixture's scene is loaded for each test, and the spawner
// is looked up in that scene on each call, so no pointer to it is kept between steps.
class Powerups : public MatchFixture {
  protected:
    void SetUp() override { Load(); }
    PowerupBallSpawner& Spawner() { return *engine->GetScene().FindComponent<PowerupBallSpawner>(); }
    // The returned pointers are borrowed from the scene, which keeps the owning ones. A destroyed
    // object can still be in the scene's list, so it is filtered out here rather than counted as
    // floating.
    std::vector<Object*> Floating() const {
        std::vector<Object*> out;
        for (const auto& o : engine->GetScene().Objects())
            if (!o->IsDestroyed() && o->GetComponent<PowerupBall>()) out.push_back(o.get());
        return out;
    }
    // Takes the floating power-up away, as a shot through it would.
    void Clear() {
        // Floating() gathers its own vector first, so the scene's list is not being walked while
        // Destroy is called on its objects.
        for (Object* o : Floating()) engine->GetScene().Destroy(*o);
        Step();
    }
};

struct ChanceCase {
    const char* name;
    int chance;
    double share;  // of the attempts that spawn
};

class SpawnChance : public Powerups, public ::testing::WithParamInterface<ChanceCase> {};

// Counts how many of 400 attempts leave a power-up floating and compares that with the binomial
// expectation. Each attempt has to start from an empty court, since a power-up left floating
// blocks the next one and would also be counted again.
TEST_P(SpawnChance, IsOneTimeInChance) {
    const ChanceCase& c = GetParam();
    Spawner().chance = c.chance;
    constexpr int ATTEMPTS = 400;
    int spawned = 0;
    for (int i = 0; i < ATTEMPTS; ++i) {
        Spawner().RandomSpawn();
        if (!Floating().empty()) ++spawned;
        Clear();
    }
    // For a share of 0.25 the expected count is 100 and the slack 4 * sqrt(75), about 34.6, so 65
    // to 135 spawns pass. For a share of 1.0 the slack is 0 and the extra 0.5 admits only exactly
    // 400.
    const double expected = c.share * ATTEMPTS;
    // Four standard deviations of the binomial count, and exact for the certain cases.
    const double slack = 4.0 * std::sqrt(ATTEMPTS * c.share * (1.0 - c.share));
    EXPECT_NEAR(spawned, expected, slack + 0.5);
}

// A chance of one, zero or less spawns on every attempt, which is why the last three cases share
// 1.0.
INSTANTIATE_TEST_SUITE_P(Chances, SpawnChance,
                         ::testing::Values(ChanceCase{"Four", 4, 0.25}, ChanceCase{"Two", 2, 0.5},
                                           ChanceCase{"One", 1, 1.0}, ChanceCase{"Zero", 0, 1.0},
                                           ChanceCase{"Negative", -3, 1.0}),
                         CaseName{});

TEST_F(Powerups, NeverASecondWhileTheFirstStillFloats) {
    Spawner().chance = 1;
    // With a chance of 1 every attempt would succeed by itself, so only the power-up already
    // floating can hold the other four back.
    for (int i = 0; i < 5; ++i) {
        Spawner().RandomSpawn();
        Step();
    }
    ASSERT_EQ(Floating().size(), 1u);
    EXPECT_EQ(Spawner().ball.Get(), Floating().front());
    Clear();
    Spawner().RandomSpawn();
    EXPECT_EQ(Floating().size(), 1u) << "the next attempt after it is used may spawn again";
}

TEST_F(Powerups, SpawnsOnTheLineAcrossTheCourt) {
    Spawner().chance = 1;
    const glm::vec3 line = Spawner().GetTransform().Position();
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Spawner().RandomSpawn();
        // front() needs a spawned power-up, which the chance of 1 and the Clear() at the end of
        // each pass provide.
        const glm::vec3 at = Floating().front()->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.y, line.y);
        EXPECT_FLOAT_EQ(at.z, line.z);
        // The range reaches to either side of the spawner, so the whole line is twice as long.
        EXPECT_LE(std::abs(at.x - line.x), Spawner().range);
        widest = std::max(widest, std::abs(at.x - line.x));
        Clear();
    }
    // Guards against spawns bunched around the middle. If the spread is even, 100 draws all
    // staying within 0.8 of the range has a probability of 0.8^100, about 2e-10.
    EXPECT_GT(widest, Spawner().range * 0.8f) << "the whole line is used";
}

// One point won and one lost, each with five seconds to bring on the next wind-up, must give two
// attempts. Calls are counted rather than power-ups, so the result does not depend on the chance.
// The high pointsToWin keeps the match from ending.
TEST_F(Powerups, EveryRegularWindUpMakesOneAttempt) {
    Manager().pointsToWin = 99;
    Manager().WinPoint();
    RunFor(5.0);
    Manager().LosePoint();
    RunFor(5.0);
    EXPECT_EQ(CountCalls("RandomSpawn"), 2u);
}

// Puts one power-up and one served ball on the court, both past their first step, so that a test
// can bring them together by calling OnTriggerEnter directly instead of steering a shot. Both
// pointers are borrowed from the scene, and the power-up's must not be used after the step that
// removes it.
class FireballRule : public Powerups {
  protected:
    void SetUp() override {
        Powerups::SetUp();
        Manager().pointsToWin = 99;
        Spawner().chance = 1;
        Spawner().RandomSpawn();
        Step();  // the power-up starts and finds the player
        powerup = Floating().front()->GetComponent<PowerupBall>();
        // The serve has to come before ballScript is read, as the test takes the ball in play from
        // there.
        Manager().Serve();
        ball = Manager().ballScript.Get();
        Step();  // the ball starts
    }
    PowerupBall* powerup = nullptr;
    Ball* ball = nullptr;
};

TEST_F(FireballRule, PlayersShotThroughItBecomesAFireballAndUsesItUp) {
    ball->SetLastHit(true);
    powerup->OnTriggerEnter(ball->GetObject());
    EXPECT_TRUE(ball->IsFireball());
    EXPECT_EQ(ball->GetObject().GetComponent<MeshRenderer>()->material.path, ball->flameMat.path);
    EXPECT_FALSE(ball->circle->GetObject().ActiveSelf()) << "the ring goes";
    EXPECT_EQ(Events("trigger", {{"obj", "Ball"}, {"name", "Grow"}}).size(), 1u);
    EXPECT_EQ(Events("audio", {{"obj", "Player/Fireball audio"}}).size(), 1u);
    // The ball's changes are checked in the same frame as the contact, the power-up's removal only
    // after a step.
    Step();
    EXPECT_TRUE(Floating().empty());
}

// Each case breaks one of the two conditions for a fireball: the last hit must be the player's,
// and the ball must not be inactive.
struct StaysCase {
    const char* name;
    bool playerHit;
    bool inactive;
};

class PowerupStays : public FireballRule, public ::testing::WithParamInterface<StaysCase> {};

TEST_P(PowerupStays, ForABallThePlayerDidNotJustPlay) {
    const StaysCase& c = GetParam();
    ball->SetLastHit(c.playerHit);
    ball->inactive = c.inactive;
    powerup->OnTriggerEnter(ball->GetObject());
    Step();
    EXPECT_FALSE(ball->IsFireball());
    EXPECT_EQ(Floating().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Balls, PowerupStays,
                         ::testing::Values(StaysCase{"OpponentsReturn", false, false},
                                           StaysCase{"FinishedRally", true, true}),
                         CaseName{});

TEST_F(FireballRule, ABodyWithoutABallPassesThrough) {
    powerup->OnTriggerEnter(ThePlayer().GetObject());
    Step();
    EXPECT_EQ(Floating().size(), 1u);
}

TEST_F(FireballRule, TheFireballsLandingWinsThePointWithACrackAndAShake) {
    ball->SetLastHit(true);
    powerup->OnTriggerEnter(ball->GetObject());
    // Starts the ball just above the court and moving down at 8, so it covers the 0.3 in about
    // 0.04 s, well within the half second that follows.
    ball->GetTransform().SetPosition({1.0f, 0.3f, -6.0f});
    ball->GetObject().GetComponent<Rigidbody>()->SetVelocity({0.0f, -8.0f, 0.0f});
    RunFor(0.5);
    EXPECT_EQ(Manager().playerPoints, 1);
    EXPECT_EQ(CountCalls("FireBall"), 1u);
    EXPECT_EQ(Events("create", {{"obj", "Broken floor"}}).size(), 1u);
    EXPECT_GE(CountCalls("Shake"), 1u);
}

}  // namespace
}  // namespace kolibri::test
