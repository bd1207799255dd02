// How a rally ends: trigger zones and the ball's ground contacts, on real match objects.
#include <gtest/gtest.h>

#include "match/Ball.h"
#include "match/CourtTrigger.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace kolibri::test {

// Checks who gets the point when the ball enters a zone or touches the ground. SetUp puts a fresh
// ball into a loaded rally, and most tests then set who hit last and call the collision or trigger
// callback directly, so no physics has to run first. The result is read from the manager's two
// scores and from the recorded create, audio and call events. The last two tests step real frames
// instead, because the ring and the physics do their work there.
class CourtRules : public MatchFixture {
  protected:
    void SetUp() override {
        ball = LoadRally();
        ASSERT_NE(ball, nullptr);
    }
    // Puts the ball at a depth and lets a rule see it touch the ground.
    void Land(float z) {
        ball->GetTransform().SetPosition({0.5f, 0.12f, z});
        // The position must be set before this call, because the ground rule judges the contact by
        // the ball's depth at that moment.
        ball->OnCollisionEnter(Find("Ground"));
    }
    // Inside the fixture these two names hide the classes Player and Opponent, so an unqualified
    // use here means the score.
    int Player() { return Manager().playerPoints; }
    int Opponent() { return Manager().opponentPoints; }

    Ball* ball = nullptr;
};

struct ZoneCase {
    const char* zone;
    bool playerHit;
    // The expected score after a single event, counted from 0-0.
    int playerPoints, opponentPoints;
};

class ZoneRule : public CourtRules, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneRule, LastHitterLosesAtTheNetAndWinsEverywhereElse) {
    const ZoneCase& c = GetParam();
    ball->SetLastHit(c.playerHit);
    // Calling the callback directly means the ball need not be moved into the zone; only its last
    // hitter matters.
    Find(c.zone).GetComponent<CourtTrigger>()->OnTriggerEnter(ball->GetObject());
    EXPECT_EQ(Player(), c.playerPoints);
    EXPECT_EQ(Opponent(), c.opponentPoints);
}

// The net pair shows the reversal: after the player's hit the net gives 0-1, while the far zone
// gives 1-0.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneRule,
    ::testing::Values(ZoneCase{"Zones/Net zone", true, 0, 1}, ZoneCase{"Zones/Net zone", false, 1, 0},
                      ZoneCase{"Zones/Far zone", true, 1, 0}, ZoneCase{"Zones/Far zone", false, 0, 1},
                      ZoneCase{"Zones/Near zone", false, 0, 1}, ZoneCase{"Zones/Left zone", true, 1, 0}));

TEST_F(CourtRules, InactiveBallInTheNetZoneChangesNoScore) {
    ball->inactive = true;
    Find("Zones/Net zone").GetComponent<CourtTrigger>()->OnTriggerEnter(ball->GetObject());
    EXPECT_EQ(Player() + Opponent(), 0);
}

TEST_F(CourtRules, ZonesIgnoreEverythingButTheBall) {
    Find("Zones/Far zone").GetComponent<CourtTrigger>()->OnTriggerEnter(Find("Opponent"));
    EXPECT_EQ(Player() + Opponent(), 0);
}

struct GroundCase {
    const char* name;
    bool playerHit;
    float z;
    // When true, the opponent gets the point and the ball is destroyed.
    bool out;
};

class GroundRule : public CourtRules, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundRule, OnlyThePlayersOwnHalfBeyondTheLineIsOut) {
    const GroundCase& c = GetParam();
    ball->SetLastHit(c.playerHit);
    Land(c.z);
    EXPECT_EQ(Opponent(), c.out ? 1 : 0);
    EXPECT_EQ(ball->GetObject().IsDestroyed(), c.out);
    // Each landing leaves one of two objects, so the name looked up depends on the case.
    EXPECT_EQ(Events("create", {{"obj", c.out ? "Wrong side" : "Bounce mark"}}).size(), 1u);
    EXPECT_EQ(Events("audio", {{"clip", "bounce"}}).size(), 1u) << "every touch of the ground is heard";
}

// The line lies at depth 3.75 and still counts as in: 3.75 plays on, 3.76 is out. The opponent's
// ball at 10 shows that depth alone does not decide.
INSTANTIATE_TEST_SUITE_P(Depths, GroundRule,
                         ::testing::Values(GroundCase{"PlayerAtTheLine", true, 3.75f, false},
                                           GroundCase{"PlayerJustBeyond", true, 3.76f, true},
                                           GroundCase{"PlayerOnTheFarSide", true, -6.0f, false},
                                           GroundCase{"OpponentDeepInThePlayersHalf", false, 10.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRules, ContactsWithAnythingButTheGroundAreIgnored) {
    ball->SetLastHit(true);
    // At depth 6 a ground contact after the player's hit would be out, so only the object touched
    // prevents the point here.
    ball->GetTransform().SetPosition({0.0f, 0.5f, 6.0f});
    ball->OnCollisionEnter(Find("Net"));
    EXPECT_EQ(Opponent(), 0);
    EXPECT_TRUE(Events("create", {{"obj", "Bounce mark"}}).empty());
    EXPECT_TRUE(Events("audio", {{"clip", "bounce"}}).empty());
}

TEST_F(CourtRules, FireballLandingShortOnThePlayersSideStillWinsThePoint) {
    ball->SetLastHit(true);
    ball->Flames();
    EXPECT_TRUE(ball->IsFireball());
    // An ordinary ball hit by the player would be out at this depth.
    Land(6.0f);
    EXPECT_EQ(Player(), 1);
    EXPECT_EQ(Opponent(), 0) << "the fireball's landing is not also out";
    EXPECT_TRUE(ball->GetObject().IsDestroyed());
    EXPECT_EQ(Events("create", {{"obj", "Broken floor"}}).size(), 1u);
    EXPECT_EQ(CountCalls("Shake"), 1u);
}

// The inactive mark stops an ordinary landing from counting, but not a fireball's.
TEST_F(CourtRules, FireballOfAnInactiveBallStillScores) {
    ball->Flames();
    ball->inactive = true;
    Land(-5.0f);
    EXPECT_EQ(Player(), 1);
}

TEST_F(CourtRules, InactiveBallBouncesWithoutEffect) {
    ball->SetLastHit(true);
    ball->inactive = true;
    // A live ball last hit by the player would be out at 8.
    Land(8.0f);
    EXPECT_EQ(Opponent(), 0);
    EXPECT_TRUE(Events("create", {{"obj", "Bounce mark"}}).empty());
    EXPECT_EQ(Events("audio", {{"clip", "bounce"}}).size(), 1u) << "it still bounces, and is heard";
}

TEST_F(CourtRules, FirstPointEventMarksTheBallInactive) {
    Manager().WinPoint();
    EXPECT_TRUE(ball->inactive);
}

TEST_F(CourtRules, BallThroughTheNetZoneRightAfterTheOpponentServesGivesThePlayerThePoint) {
    TheOpponent().ball = &ball->GetObject();
    TheOpponent().HitBall(true, &Find("Opponent spawn point"));
    Find("Zones/Net zone").GetComponent<CourtTrigger>()->OnTriggerEnter(ball->GetObject());
    // The net zone pays the player only if the last hitter is the opponent, so this also proves
    // that the serve recorded its hitter.
    EXPECT_EQ(Player(), 1);
}

TEST_F(CourtRules, RingPausesWhileTheBallIsFrozen) {
    Rigidbody* rb = ball->GetObject().GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    // The ring follows the body's state during a frame, so each change needs a step before its
    // event can be found.
    Step();
    EXPECT_EQ(Events("bool", {{"obj", "Ball/Circle"}, {"name", "Paused"}, {"value", true}}).size(), 1u);
    rb->SetKinematic(false);
    Step();
    EXPECT_EQ(Events("bool", {{"obj", "Ball/Circle"}, {"name", "Paused"}, {"value", false}}).size(), 1u);
}

TEST_F(CourtRules, FastBallNeverTunnelsThroughTheCourt) {
    // Straight down at 60 units per second from two metres: it must bounce, not fall through.
    ball->GetTransform().SetPosition({0.0f, 2.0f, -5.0f});
    // At sixty steps a second this is a whole unit per step, far more than the ball's resting
    // height of about 0.12.
    ball->GetObject().GetComponent<Rigidbody>()->SetVelocity({0.0f, -60.0f, 0.0f});
    Step(10);
    EXPECT_GT(ball->GetTransform().Position().y, 0.0f);
    EXPECT_EQ(Events("create", {{"obj", "Bounce mark"}}).size(), 1u);
}

}  // namespace kolibri::test
