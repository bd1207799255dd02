// Touch, swipe and serve on the real player figure: aim, shot speed, thresholds, the power bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "match/Ball.h"
#include "match/CameraMovement.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace {
// Plays the player's side through pointer events and checks the stroke that comes out: direction,
// speed, animation and reward. The fixture either leaves the opening serve in place, with its
// power bar up, or replaces it with a rally ball in reach. A press freezes the rally ball, and a
// long enough swipe strikes it, while a release or a timeout gives it back its velocity. The swipe
// hint tests move the ball in and out of reach instead and count the recorded triggers.
const glm::vec3 GRAVITY_STEP{0.0f, -9.81f / 60.0f, 0.0f};
}  // namespace

class PlayerControl : public MatchFixture {
  protected:
    void SetUp() override {
        Load();
        // Keeps stray points from ending the match in the middle of a test.
        Manager().pointsToWin = 99;
    }
    Player& P() { return ThePlayer(); }

    // A rally ball hanging in front of the player, coming toward it.
    Rigidbody& RallyBall(glm::vec3 velocity = {0.0f, 0.0f, 4.0f}) {
        // Ends the opening serve; with the bar up a swipe would serve instead of returning this
        // ball.
        P().showBar = false;
        Manager().Serve();
        Object& b = Manager().ballScript->GetObject();
        b.GetTransform().SetPosition(P().GetTransform().Position() + glm::vec3(0.3f, 1.0f, -0.6f));
        Rigidbody& rb = *b.GetComponent<Rigidbody>();
        rb.SetVelocity(velocity);
        // The player notices the ball during its update, so frames must pass before the ring shows
        // and a touch can freeze the ball.
        Step(2);
        return rb;
    }
    // The press and the move go into separate frames, so the player first sees where the touch
    // starts. The finger stays down afterwards; a test that needs it lifted must send the release
    // itself.
    void Swipe(glm::vec2 delta) {
        Pointer(PointerEvent::Kind::Down, TOUCH);
        Step();
        Pointer(PointerEvent::Kind::Move, TOUCH + delta);
        Step();
    }
    glm::vec3 ExpectedDirection(float aimX) {
        // The aim point lies on the ground at the opponent's depth, and only its sideways position
        // comes from the swipe.
        const glm::vec3 aim(aimX, 0.0f, TheOpponent().GetTransform().Position().z);
        return glm::normalize(aim - P().GetTransform().Position());
    }
};

MATCHER_P2(NearVec, expected, tolerance, "") {
    // Measures the distance between whole vectors, so the tolerance covers all three components
    // together.
    return glm::distance(arg, expected) <= tolerance;
}

struct AimCase {
    const char* name;
    glm::vec2 swipe;
    float expectedX;  // with swipeSensitivity 0.02 and moveRange 3
};

class RallyAim : public PlayerControl, public ::testing::WithParamInterface<AimCase> {};

TEST_P(RallyAim, SwipeSetsTheAimAndTheShotSpeed) {
    const AimCase& c = GetParam();
    // The expected positions in the table are worked out for these two settings, so a change in
    // the assets should stop the test here.
    ASSERT_FLOAT_EQ(P().swipeSensitivity, 0.02f);
    ASSERT_FLOAT_EQ(P().moveRange, 3.0f);
    Rigidbody& rb = RallyBall();
    ASSERT_TRUE(P().rangeCircle->GetBool("Show"));
    Swipe(c.swipe);
    // The lift is added after the direction is scaled, so it stays the same wherever the shot is
    // aimed.
    const glm::vec3 expected =
        ExpectedDirection(c.expectedX) * P().force + glm::vec3(0.0f, P().upForce, 0.0f);
    EXPECT_THAT(rb.Velocity(), NearVec(expected, 1e-4f));
    EXPECT_FALSE(rb.IsKinematic());
    EXPECT_TRUE(Manager().ballScript->playerHit);
    // The opponent is sent to the same point the shot is aimed at.
    EXPECT_THAT(TheOpponent().target,
                NearVec(glm::vec3(c.expectedX, 0.0f, TheOpponent().GetTransform().Position().z), 1e-5f));
    EXPECT_EQ(Events("trigger", {{"obj", "Player"}, {"name", "Hit right"}}).size(), 1u);
}

// The sideways swipe is multiplied by 0.02 and its sign reversed: 100 gives -2 and -50 gives 1. A
// swipe of 400 would give -8 and is held at -3.
INSTANTIATE_TEST_SUITE_P(Swipes, RallyAim,
                         ::testing::Values(AimCase{"RightSendsTowardNegativeX", {100.0f, 0.0f}, -2.0f},
                                           AimCase{"LeftSendsTowardPositiveX", {-50.0f, -10.0f}, 1.0f},
                                           AimCase{"VerticalAimsAtTheCentre", {0.0f, -120.0f}, 0.0f},
                                           AimCase{"WideIsClampedToTheRange", {400.0f, 0.0f}, -3.0f},
                                           AimCase{"WideLeftIsClamped", {-400.0f, 0.0f}, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControl, SwipeOfExactlyTheDragDistanceDoesNotStrike) {
    Rigidbody& rb = RallyBall();
    // The limit itself is not enough; one unit more in the same touch strikes.
    Swipe({0.0f, -P().dragDistance});
    EXPECT_TRUE(rb.IsKinematic()) << "still frozen, waiting";
    EXPECT_TRUE(P().canShoot);
    Pointer(PointerEvent::Kind::Move, TOUCH + glm::vec2(0.0f, -P().dragDistance - 1.0f));
    Step();
    EXPECT_FALSE(P().canShoot);
    EXPECT_FALSE(rb.IsKinematic());
}

TEST_F(PlayerControl, TouchHeldTooLongIsCancelledAndTheBallResumes) {
    const glm::vec3 incoming{0.0f, 0.0f, 4.0f};
    Rigidbody& rb = RallyBall(incoming);
    // The touch freezes the ball after that frame's physics step.
    const glm::vec3 before = rb.Velocity() + GRAVITY_STEP;
    Pointer(PointerEvent::Kind::Down, TOUCH);
    Step();
    ASSERT_TRUE(rb.IsKinematic());
    // The finger rests for the whole time allowed, so the next frame is past the limit.
    RunFor(P().maxDragTime);
    // Past the time limit the first frame cancels, even with a long swipe in that frame.
    Pointer(PointerEvent::Kind::Move, TOUCH + glm::vec2(300.0f, 0.0f));
    Step();
    EXPECT_FALSE(P().canShoot);
    EXPECT_FALSE(rb.IsKinematic());
    // The ball goes on with the velocity it had when it was frozen, so a cancelled touch costs it
    // nothing.
    EXPECT_THAT(rb.Velocity(), NearVec(before, 1e-4f));
    EXPECT_FALSE(Manager().ballScript->playerHit);
}

TEST_F(PlayerControl, ReleasingWithoutASwipeRestoresTheBall) {
    Rigidbody& rb = RallyBall();
    // The frame of the press still runs one physics step before the freeze, so the velocity to be
    // restored already includes one step of gravity.
    const glm::vec3 before = rb.Velocity() + GRAVITY_STEP;
    Pointer(PointerEvent::Kind::Down, TOUCH);
    Step();
    Pointer(PointerEvent::Kind::Up, TOUCH + glm::vec2(5.0f, 0.0f));
    Step();
    EXPECT_FALSE(rb.IsKinematic());
    EXPECT_THAT(rb.Velocity(), NearVec(before, 1e-4f));
}

TEST_F(PlayerControl, TouchStartedDuringTheCooldownStaysIgnoredUntilLifted) {
    RallyBall();
    Swipe({100.0f, 0.0f});
    Pointer(PointerEvent::Kind::Up, TOUCH);
    Step();
    // Next ball, inside the 0.7 s cooldown.
    Rigidbody& second = RallyBall();
    Pointer(PointerEvent::Kind::Down, TOUCH);
    Step();
    // The ball keeps moving, which shows that the press was not taken up.
    EXPECT_FALSE(second.IsKinematic());
    RunFor(1.0);  // the cooldown ends while the finger is still down
    Pointer(PointerEvent::Kind::Move, TOUCH + glm::vec2(200.0f, 0.0f));
    Step();
    EXPECT_FALSE(P().canShoot);
    // The one call is the first stroke; the long swipe after the cooldown adds none, because its
    // touch began too early.
    EXPECT_EQ(CountCalls("HitBall"), 1u);
}

struct ServeCase {
    const char* name;
    float fill;
    bool power;
    bool diamond;
};

class ServePower : public PlayerControl, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(ServePower, BarValueDecidesSpeedPowerServeAndDiamond) {
    const ServeCase& c = GetParam();
    ASSERT_TRUE(P().showBar);
    P().powerbarSpeed = 0.0f;  // hold the bar where the test puts it
    P().indicatorFill->SetFillAmount(c.fill);
    // A sideways swipe of -50 aims at 1, the value used for the expected direction below.
    Swipe({-50.0f, -20.0f});
    EXPECT_FALSE(P().showBar);
    EXPECT_EQ(Events("trigger", {{"obj", "Player"}, {"name", c.power ? "Power serve" : "Serve"}}).size(), 1u);
    Rigidbody& rb = *Manager().ballScript->GetObject().GetComponent<Rigidbody>();
    // The racket meets the ball 0.28 s later, with the hit sound.
    for (int i = 0; i < 30 && Events("audio", {{"obj", "Player/Hit audio"}}).empty(); ++i) Step();
    // The loop also ends after thirty frames without a hit, so this tells a late racket from a
    // real contact.
    ASSERT_FALSE(Events("audio", {{"obj", "Player/Hit audio"}}).empty());
    // The bar scales the shot from 0.8 to 1.1 of the force: half full gives 0.95 and a full bar
    // 1.1.
    const float speed = P().force * (0.8f + 0.3f * c.fill);
    EXPECT_THAT(rb.Velocity(),
                NearVec(ExpectedDirection(1.0f) * speed + glm::vec3(0.0f, P().upForce, 0.0f), 1e-4f));
    EXPECT_EQ(store->GetInt("Diamonds"), c.diamond ? 1 : 0);
    EXPECT_EQ(Events("trigger", {{"obj", "Canvas/Diamond effect"}}).size(), c.diamond ? 1u : 0u);
}

// Both limits must be exceeded: 0.8 is still a plain serve and 0.95 a power serve without a
// diamond, while 0.96 earns one.
INSTANTIATE_TEST_SUITE_P(Fills, ServePower,
                         ::testing::Values(ServeCase{"Low", 0.03f, false, false},
                                           ServeCase{"Half", 0.5f, false, false},
                                           ServeCase{"ExactlyPointEight", 0.8f, false, false},
                                           ServeCase{"PointEightFive", 0.85f, true, false},
                                           ServeCase{"ExactlyPointNineFive", 0.95f, true, false},
                                           ServeCase{"PointNineSix", 0.96f, true, true},
                                           ServeCase{"Top", 1.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControl, BonusSceneServeAboveTheTopBandPaysNoDiamond) {
    Manager().bonus = true;
    P().powerbarSpeed = 0.0f;
    // In an ordinary match this value would pay a diamond, so the bonus flag alone makes the
    // difference.
    P().indicatorFill->SetFillAmount(0.99f);
    Swipe({0.0f, -80.0f});
    // The racket meets the ball after 0.28 s, so a reward would have been stored by then.
    RunFor(0.5);
    EXPECT_EQ(store->GetInt("Diamonds"), 0);
}

TEST_F(PlayerControl, PowerBarReversesOnlyPastItsEnds) {
    Image& fill = *P().indicatorFill;
    P().powerbarSpeed = 1.5f;
    float highest = 0.0f;
    float lowestAfterTop = 1.0f;
    bool fell = false;
    float last = fill.FillAmount();
    for (int i = 0; i < 600; ++i) {
        Step();
        const float now = fill.FillAmount();
        // Set at the first drop and kept from then on: the peak is taken from the first climb
        // alone, the low point from everything after it.
        if (now < last) fell = true;
        if (!fell) highest = std::max(highest, now);
        if (fell) lowestAfterTop = std::min(lowestAfterTop, now);
        last = now;
    }
    EXPECT_GT(highest, 0.99f);
    EXPECT_LT(lowestAfterTop, 0.03f);
    // The bar also announces reaching the top through its animation.
    EXPECT_FALSE(Events("trigger", {{"obj", "Canvas/Power bar"}, {"name", "Max"}}).empty());
}

TEST_F(PlayerControl, FigureRunsToItsTargetAndStandsWhileTheRingShows) {
    P().showBar = false;
    // The figure stands still while the ring shows, so the ring must be off before it can run.
    P().rangeCircle->SetBool("Show", false);
    const glm::vec3 start = P().GetTransform().Position();
    P().target = start + glm::vec3(-2.0f, 0.0f, 0.0f);
    Step(6);
    const float moved = glm::distance(P().GetTransform().Position(), start);
    // Six frames at full speed, with no time lost on speeding up.
    EXPECT_NEAR(moved, P().speed * 6.0f * static_cast<float>(STEP_SECONDS), 1e-3f);
    EXPECT_TRUE(P().right) << "running toward -x is running right";
    RunFor(2.0);
    EXPECT_LE(glm::distance(P().GetTransform().Position(), P().target), 0.1f);
    EXPECT_GE(P().GetTransform().Position().x, P().target.x) << "never past the target";
    EXPECT_FALSE(P().moving);

    const glm::vec3 standing = P().GetTransform().Position();
    // The target is two units away, so a figure that was free to run would have moved within ten
    // frames.
    P().target = standing + glm::vec3(2.0f, 0.0f, 0.0f);
    P().rangeCircle->SetBool("Show", true);
    P().showBar = true;  // keeps the ring forced on
    Step(10);
    // Exact equality is meant: standing leaves no room for a small drift.
    EXPECT_EQ(P().GetTransform().Position(), standing);
}

namespace {

// The rally ball comes within the player's reach and leaves it again, `times` over.
class SwipeHint : public PlayerControl {
  protected:
    // The assertions need a function returning void, and a failed one leaves just this helper, not
    // the test that called it.
    void BallComesIntoReach(int times) {
        Rigidbody& rb = RallyBall();
        Transform& ball = rb.GetObject().GetTransform();
        const glm::vec3 player = P().GetTransform().Position();
        // The ring is still up from the serve: the ball first leaves, so that each reach shows it anew.
        ball.SetPosition(player + glm::vec3(0.0f, 1.0f, -6.0f));
        Step(2);
        ASSERT_FALSE(P().rangeCircle->GetBool("Show"));
        for (int i = 0; i < times; ++i) {
            ball.SetPosition(player + glm::vec3(0.0f, 1.0f, -0.6f));
            // Without its speed the ball stays close to where it was put for the two frames that
            // the check needs.
            rb.SetVelocity(glm::vec3(0.0f));
            Step(2);
            ASSERT_TRUE(P().rangeCircle->GetBool("Show")) << "within reach, time " << i + 1;
            ball.SetPosition(player + glm::vec3(0.0f, 1.0f, -6.0f));
            rb.SetVelocity(glm::vec3(0.0f));
            Step(2);
            ASSERT_FALSE(P().rangeCircle->GetBool("Show")) << "out of reach, time " << i + 1;
        }
    }
    std::size_t HintsPlayed() const {
        return Events("trigger", {{"obj", "Canvas/Swipe hint"}, {"name", "Play"}}).size();
    }
};

struct HintCase {
    const char* name;
    int match;  // the saved "Match" count
    int reaches;
    std::size_t hints;
};

class SwipeHintLimit : public SwipeHint, public ::testing::WithParamInterface<HintCase> {};

TEST_P(SwipeHintLimit, PlaysOnEachReachAtMostThreeTimesAndOnlyBeforeTheFirstCountedMatch) {
    // The scene is already loaded by SetUp, so the saved count has to be looked up after the start
    // for this to have an effect.
    store->SetInt("Match", GetParam().match);
    BallComesIntoReach(GetParam().reaches);
    EXPECT_EQ(HintsPlayed(), GetParam().hints);
    // The player's own counter must agree with the hints that were really played.
    EXPECT_EQ(P().swipeLabelCount, static_cast<int>(GetParam().hints));
}

// Six reaches still give three hints, and a saved count of 1 gives none.
INSTANTIATE_TEST_SUITE_P(Reaches, SwipeHintLimit,
                         ::testing::Values(HintCase{"Once", 0, 1, 1}, HintCase{"ThreeTimes", 0, 3, 3},
                                           HintCase{"SixTimes", 0, 6, 3}, HintCase{"AfterAMatch", 1, 3, 0}),
                         CaseName());

TEST_F(SwipeHint, NeverPlaysWhileThePlayerServes) {
    P().showBar = true;
    RunFor(1.0);
    // The ring alone is therefore not what brings up the hint.
    EXPECT_TRUE(P().rangeCircle->GetBool("Show")) << "the serve forces the ring on";
    EXPECT_EQ(HintsPlayed(), 0u);
}

TEST_F(SwipeHint, LeavesWithTheStrokeItAskedForAndOnlyThen) {
    const auto hides = [&] {
        return Events("trigger", {{"obj", "Canvas/Swipe hint"}, {"name", "Hide"}}).size();
    };
    // Uses the ball that is already in play, because serving a new one would start the sequence
    // over.
    const auto strike = [&] {
        Rigidbody& rb = *Manager().ballScript->GetObject().GetComponent<Rigidbody>();
        rb.GetObject().GetTransform().SetPosition(P().GetTransform().Position() +
                                                  glm::vec3(0.3f, 1.0f, -0.6f));
        rb.SetVelocity(glm::vec3(0.0f, 0.0f, 4.0f));
        Step(2);
        Swipe({0.0f, -80.0f});
    };
    BallComesIntoReach(1);
    ASSERT_EQ(HintsPlayed(), 1u);
    // Moving the ball back into reach plays the second hint, and the swipe that follows hides it.
    strike();
    ASSERT_EQ(HintsPlayed(), 2u);
    EXPECT_EQ(hides(), 1u) << "struck while the hint shows";
    // Lets the 0.7 s cooldown pass, so that the next swipe is not ignored.
    RunFor(3.0);
    // A count above the limit of three keeps the hint away while the ball comes into reach once
    // more.
    P().swipeLabelCount = 99;  // no more hints
    strike();
    EXPECT_EQ(hides(), 1u) << "nothing to hide";
}

TEST_F(SwipeHint, CountsAgainInANewScene) {
    BallComesIntoReach(4);
    Manager().Home();
    Step(2);
    BallComesIntoReach(1);
    // Four reaches give three hints because of the limit, and the new scene starts its own count
    // and adds the fourth.
    EXPECT_EQ(HintsPlayed(), 4u);
}

}  // namespace

TEST_F(PlayerControl, FirstStrikeEnablesTheCameraAndSwapsThePanels) {
    ASSERT_FALSE(P().cameraMovement->Enabled());
    // The match opens with the player's serve, so this swipe is the first stroke and needs no
    // rally ball.
    Swipe({0.0f, -80.0f});
    EXPECT_TRUE(P().cameraMovement->Enabled());
    EXPECT_EQ(Events("trigger", {{"obj", "Canvas/Start panel"}, {"name", "Hide"}}).size(), 1u);
    EXPECT_TRUE(Find("Canvas/Game panel").ActiveSelf());
    EXPECT_TRUE(Find("Canvas/Score").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Match label").ActiveSelf());
}

TEST_F(PlayerControl, MatchLabelShowsTheNextTournamentNumber) {
    EXPECT_EQ(Find("Canvas/Match label").GetComponent<Label>()->text, "Tournament #1");
    store->SetInt("Tournament", 4);
    // The scene is built again because the label takes its number from the store when the match
    // starts: a saved 4 shows as 5, and nothing saved shows as 1.
    Manager().Home();
    Step(2);
    EXPECT_EQ(Find("Canvas/Match label").GetComponent<Label>()->text, "Tournament #5");
}

}  // namespace kolibri::test
