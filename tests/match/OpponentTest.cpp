// The computer opponent: reach, misses, fireballs, its aim and its movement modes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/physics/Rigidbody.h"

namespace kolibri::test {

// Tests the opponent's answer to a ball by placing the ball next to it and calling its trigger
// handler directly, so no flight has to be simulated. The results are read from the ball's state,
// its velocity and the recorded events. The movement tests instead set a target and step frames.
// Events and calls add up over a test, so expected counts are totals since its start.
class OpponentRules : public MatchFixture {
  protected:
    void SetUp() override {
        ball = LoadRally();
        ASSERT_NE(ball, nullptr);
    }
    Opponent& O() { return TheOpponent(); }
    // The player's shot arriving with a sideways gap from the opponent.
    void Arrive(float gap) {
        // Marks the ball as the player's again. A successful return clears playerHit, so a
        // repeated arrival needs this.
        ball->SetLastHit(true);
        const glm::vec3 o = O().GetTransform().Position();
        // One unit up and one in front, on the player's side. The distance in question is the
        // sideways gap alone.
        ball->GetTransform().SetPosition({o.x + gap, 1.0f, o.z + 1.0f});
        O().OnTriggerEnter(ball->GetObject());
    }
    std::size_t Swings() { return Events("trigger", {{"obj", "Opponent"}, {"name", "Hit right"}}).size(); }

    Ball* ball = nullptr;
};

TEST_F(OpponentRules, ReturnsABallWithinReachTowardThePlayersEnd) {
    // Together with the 0.61 used for misses, this pins the reach to between 0.6 and 0.61.
    Arrive(0.6f);
    EXPECT_FALSE(ball->playerHit);
    EXPECT_TRUE(O().justHit);
    EXPECT_EQ(Swings(), 1u);
    const glm::vec3 v = ball->GetObject().GetComponent<Rigidbody>()->Velocity();
    EXPECT_GT(v.z, 0.0f) << "toward the player";
    EXPECT_NEAR(v.y, O().upForce, 1e-3f);
    const glm::vec3 aim = ThePlayer().target;
    // The opponent writes its aim into the player's target, the spot the player's figure runs to.
    // Sideways it stays within moveRange, and in depth it is the player's own line.
    EXPECT_LE(std::abs(aim.x), O().moveRange);
    EXPECT_FLOAT_EQ(aim.z, ThePlayer().GetTransform().Position().z);
    // The return starts from the serve point, not from where Arrive put the ball.
    EXPECT_EQ(ball->GetTransform().Position(), Find("Serve point").GetTransform().Position());
}

TEST_F(OpponentRules, SecondEntryWithinTheStrokeCooldownIsIgnored) {
    Arrive(0.0f);
    // No frame passes between the two arrivals, so the cooldown can't have run out.
    Arrive(0.0f);
    EXPECT_EQ(CountCalls("HitBall"), 1u);
    RunFor(1.1);
    Manager().Serve();  // the returned ball may have ended its rally meanwhile
    // Fetched again because the serve may have put a new ball in play, and the old pointer would
    // then be stale.
    ball = Manager().ballScript.Get();
    Arrive(0.0f);
    EXPECT_EQ(CountCalls("HitBall"), 2u);
}

TEST_F(OpponentRules, BallBeyondReachIsNeverReturnedAndMissSwingsAboutHalfTheTime) {
    constexpr int TRIALS = 200;
    // Misses don't start the stroke cooldown, so the 200 arrivals can follow each other without
    // stepping and each makes its own random choice.
    for (int i = 0; i < TRIALS; ++i) Arrive(0.61f);
    EXPECT_EQ(CountCalls("HitBall"), 0u);
    EXPECT_TRUE(ball->playerHit);
    // The limits are 60 and 140 swings. At even odds 200 trials average 100 with a deviation of
    // about 7, so chance practically never breaks them.
    EXPECT_GT(Swings(), TRIALS * 3u / 10u);
    EXPECT_LT(Swings(), TRIALS * 7u / 10u);
}

TEST_F(OpponentRules, FireballIsSwungAtButNeverReturned) {
    ball->Flames();
    Rigidbody& rb = *ball->GetObject().GetComponent<Rigidbody>();
    // Given before the arrival so the last check can tell an untouched flight from a return, which
    // would send z positive.
    rb.SetVelocity({0.0f, 1.0f, -10.0f});
    Arrive(0.0f);
    EXPECT_TRUE(ball->playerHit);
    EXPECT_EQ(Swings(), 1u);
    EXPECT_EQ(Events("audio", {{"obj", "Opponent/Hit audio"}}).size(), 1u);
    EXPECT_FLOAT_EQ(rb.Velocity().z, -10.0f) << "the fireball keeps its flight";
}

TEST_F(OpponentRules, InactiveBallIsIgnored) {
    ball->inactive = true;
    Arrive(0.0f);
    EXPECT_EQ(Swings(), 0u);
    // Still true from Arrive, which shows that the opponent left the ball alone.
    EXPECT_TRUE(ball->playerHit);
}

TEST_F(OpponentRules, ServeStartsAtTheOpponentSpawnPoint) {
    Object& spawn = Find("Opponent spawn point");
    // With an object passed in, the ball starts there, unlike the return above, which used the
    // serve point.
    O().HitBall(true, &spawn);
    EXPECT_EQ(ball->GetTransform().Position(), spawn.GetTransform().Position());
    EXPECT_FALSE(ball->playerHit);
}

TEST_F(OpponentRules, RunsToTheAimPointAndFacesItsRunningDirection) {
    const glm::vec3 start = O().GetTransform().Position();
    O().target = start + glm::vec3(2.0f, 0.0f, 0.0f);
    Step(5);
    EXPECT_GT(O().GetTransform().Position().x, start.x);
    // Running toward +x is right for the opponent, the reverse of the player, because the two face
    // each other.
    EXPECT_TRUE(O().right);
    EXPECT_TRUE(O().moving);
}

TEST_F(OpponentRules, NotRotatingSlidesWithoutTurning) {
    O().notRotating = true;
    const glm::quat facing = O().GetTransform().Rotation();
    O().target = O().GetTransform().Position() + glm::vec3(-2.0f, 0.0f, 0.0f);
    Step(20);
    // Exact equality is meant: the rotation must not be touched at all, even by a tiny turn.
    EXPECT_EQ(O().GetTransform().Rotation(), facing);
}

TEST_F(OpponentRules, FollowBallChasesOnlyThePlayersShots) {
    O().followBall = true;
    O().ball = &ball->GetObject();
    const glm::vec3 start = O().GetTransform().Position();
    // The target lies at 2 and the ball, below, at 1.5 on the x axis. The different values let the
    // last check tell chasing the ball from running to the target.
    O().target = start + glm::vec3(2.0f, 0.0f, 0.0f);
    ball->SetLastHit(false);
    // A kinematic ball isn't moved by gravity, so it stays where the next line puts it for all 20
    // frames.
    ball->GetObject().GetComponent<Rigidbody>()->SetKinematic(true);
    ball->GetTransform().SetPosition({1.5f, 1.0f, -4.0f});
    Step(10);
    EXPECT_FLOAT_EQ(O().GetTransform().Position().x, start.x) << "keeps its place after its own shot";
    EXPECT_TRUE(O().moving) << "still running in place toward the target";
    ball->SetLastHit(true);
    Step(10);
    EXPECT_GT(O().GetTransform().Position().x, start.x);
    EXPECT_LE(O().GetTransform().Position().x, 1.5f);
}

}  // namespace kolibri::test
