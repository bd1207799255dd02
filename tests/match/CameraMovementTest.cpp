// The camera rig: the follow spring, tilt, yaw, zoom, the temporary switch and the shake, on a bare scene;
// its companions that face the camera and the ball; and the match scene's follow view, which must show the
// whole court on a portrait screen.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "match/Ball.h"
#include "match/CameraMovement.h"
#include "match/FaceCamera.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "match/RotateReferee.h"
#include "platform/core/ScreenInsets.h"
#include "platform/render/Camera.h"
#include "support/Near.h"

namespace kolibri::test {

// Puts a bare target, a camera and its rig into an otherwise empty scene, with the rig switched
// off. A test first places the target and the camera, then enables the rig and steps the engine,
// and compares the camera with the position Goal derives from the rig's own settings. The tilt and
// yaw suites build on this fixture, while the facing, referee and framing tests further down have
// their own. Enabling the rig before the camera is placed and then stepping would let the spring
// move it from an unintended start.
class CameraRig : public MatchFixture {
  protected:
    void SetUp() override {
        target = &Make("Target");
        camera = &Make("Camera");
        rig = &camera->AddComponent<CameraMovement>();
        // Off from the start, so the frame stepped below leaves the camera alone and each test
        // chooses when following begins.
        rig->SetEnabled(false);
        // Negative on purpose: Goal subtracts it, so -4 puts the camera 4 units toward +Z from the
        // target.
        rig->distance = -4.0f;
        rig->height = 2.0f;
        rig->smoothness = 0.5f;
        // Zero force takes the target's sideways position out of the yaw; the yaw suite sets its
        // own value.
        rig->rotationForce = 0.0f;
        rig->camTarget = target;
        Step();
    }
    // Where the rig wants the camera while it follows `node` (its own target by default).
    glm::vec3 Goal(const Object* node = nullptr) const {
        // With the fixture's values a target at the origin gives (0, 2, 4), and one at (2, 0.5, 6)
        // gives (2, 2.5, 10).
        const glm::vec3 t = (node ? node : target)->GetTransform().Position();
        return {t.x, t.y + rig->height, t.z - rig->distance};
    }
    // Leaves the spring nothing to do: no offset and no leftover velocity. Call it after moving
    // the target, since the goal is read at that moment.
    void PlaceAtGoal() {
        camera->GetTransform().SetPosition(Goal());
        rig->velocity = glm::vec3(0.0f);
    }
    glm::vec3 Position() const { return camera->GetTransform().Position(); }
    // Comes back within -90 to 90 degrees, so a pitch set as 350 reads as -10.
    float Pitch() const { return camera->GetTransform().EulerAngles().x; }

    // Plain pointers that SetUp fills; the fixture does not delete what they point to.
    Object* target = nullptr;
    Object* camera = nullptr;
    CameraMovement* rig = nullptr;
};

// Hand-derived for smoothing time 0.5 and steps of 0.1 s: omega = 4, x = 0.4, e = 1 / 1.49184. From rest at
// offset c from the goal, step one lands at goal + 1.4 e c with velocity -1.6 e c, step two at goal + 1.8 e^2
// c with velocity -3.2 e^2 c.
TEST_F(CameraRig, FollowStepMatchesTheCriticallyDampedSpringComputedByHand) {
    const double e = 1.0 / 1.49184;
    const glm::vec3 goal = Goal();
    camera->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    // The goal is (0, 2, 4), so c is (1, -2, -4): an offset on all three axes shows that each is
    // damped alike.
    const glm::vec3 c = glm::vec3(1.0f, 0.0f, 0.0f) - goal;
    rig->SetEnabled(true);

    engine->Step(0.1);
    EXPECT_TRUE(Near(Position(), goal + static_cast<float>(1.4 * e) * c, 1e-5f));
    EXPECT_TRUE(Near(rig->velocity, static_cast<float>(-1.6 * e) * c, 1e-5f));

    engine->Step(0.1);
    // Step two starts at offset 1.4 e c with velocity -1.6 e c. The spring term is (-1.6 + 4 *
    // 1.4) * 0.1 = 0.4, giving the offset (1.4 + 0.4) e^2 c and the velocity (-1.6 - 4 * 0.4) e^2
    // c.
    EXPECT_TRUE(Near(Position(), goal + static_cast<float>(1.8 * e * e) * c, 1e-5f));
    EXPECT_TRUE(Near(rig->velocity, static_cast<float>(-3.2 * e * e) * c, 1e-5f));
}

// Without the clamp the offset of -1 and velocity of 100 give a spring term of (100 - 4) * 0.1 =
// 9.6, so the camera would land (9.6 - 1) / 1.49184 = 5.76 past the goal.
TEST_F(CameraRig, StepThatWouldPassTheGoalStopsExactlyOnIt) {
    const glm::vec3 goal = Goal();
    camera->GetTransform().SetPosition(goal - glm::vec3(0.0f, 0.0f, 1.0f));
    rig->velocity = {0.0f, 0.0f, 100.0f};  // one step would carry it 5.76 units past
    rig->SetEnabled(true);
    engine->Step(0.1);
    // Compared exactly, because the clamp must put the camera on the goal and not merely near it.
    // The velocity must go too, or the next step would carry the camera past again.
    EXPECT_EQ(Position(), goal);
    EXPECT_EQ(rig->velocity, glm::vec3(0.0f));
}

// The spring's omega is 2 / smoothing time, which has no finite value at zero. One frame must
// still reach the goal, and the velocity must stay finite because the next frame starts from it.
TEST_F(CameraRig, ZeroSmoothingJumpsToTheGoalWithoutBlowingUp) {
    rig->smoothness = 0.0f;
    camera->GetTransform().SetPosition({5.0f, -3.0f, 8.0f});
    rig->SetEnabled(true);
    Step();
    EXPECT_TRUE(Near(Position(), Goal(), 1e-3f));
    EXPECT_TRUE(std::isfinite(rig->velocity.x) && std::isfinite(rig->velocity.y) &&
                std::isfinite(rig->velocity.z));
}

TEST_F(CameraRig, FollowsAMovingTargetAndSettlesBehindAndAboveIt) {
    rig->SetEnabled(true);
    target->GetTransform().SetPosition({2.0f, 0.5f, 6.0f});
    // Three seconds is six smoothing times, enough for what is left of the offset to fall below
    // the tolerance.
    RunFor(3.0);
    EXPECT_TRUE(Near(Position(), glm::vec3(2.0f, 2.5f, 10.0f), 1e-3f));
}

TEST_F(CameraRig, DisabledRigLeavesTheCameraWhereTheSceneSetIt) {
    camera->GetTransform().SetPosition({0.0f, 6.0f, 16.0f});
    RunFor(1.0);
    EXPECT_EQ(Position(), glm::vec3(0.0f, 6.0f, 16.0f));
}

// The start is given in the 0 to 360 range and the end in the range Pitch returns, so the same
// unchanged angle is 350 in one field and -10 in the other.
struct TiltCase {
    const char* name;
    float startPitch;  // 0 to 360
    float endPitch;    // as read back, -90 to 90
};

class CameraTilt : public CameraRig, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(CameraTilt, TiltsDownAtFortyDegreesPerSecondUntilPastThirtySeven) {
    const TiltCase& c = GetParam();
    camera->GetTransform().SetEulerAngles({c.startPitch, 180.0f, 0.0f});
    // Already at the goal, the camera only turns, and the spring has no part in the result.
    PlaceAtGoal();
    rig->SetEnabled(true);
    // From level, 55 steps of 2/3 degree reach 36.67, still short of 37, and the 56th reaches
    // 37.33 and ends the tilt. That takes under a second; the rest of the run shows that it stays
    // there.
    RunFor(2.0);
    EXPECT_NEAR(Pitch(), c.endPitch, 1e-3f);
}

// 40 degrees per second at 60 frames per second: steps of 2/3 degree, so 0 and 36 both stop at 37 1/3.
INSTANTIATE_TEST_SUITE_P(StartPitches, CameraTilt,
                         ::testing::Values(TiltCase{"Level", 0.0f, 37.0f + 1.0f / 3.0f},
                                           TiltCase{"JustAbove", 36.0f, 37.0f + 1.0f / 3.0f},
                                           TiltCase{"AlreadySteeper", 40.0f, 40.0f},
                                           TiltCase{"TiltedUp", 350.0f, -10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, TiltAdvancesByFrameTime) {
    camera->GetTransform().SetEulerAngles({20.0f, 180.0f, 0.0f});
    PlaceAtGoal();
    rig->SetEnabled(true);
    // One long frame of 0.25 s at 40 degrees per second adds 10 degrees. A fixed amount per frame
    // would fail here though it passes at a steady 60 frames per second.
    engine->Step(0.25);
    EXPECT_NEAR(Pitch(), 30.0f, 1e-3f);
}

// The expected yaw is 180 degrees plus targetX times rotationForce, so 2 * 3 gives 186, written as
// -174, and -1.5 * 4 gives 174.
struct YawCase {
    const char* name;
    float targetX;
    float rotationForce;
    float yawDegrees;
};

class CameraYaw : public CameraRig, public ::testing::WithParamInterface<YawCase> {};

TEST_P(CameraYaw, YawsByTheTargetsSidewaysPosition) {
    const YawCase& c = GetParam();
    rig->rotationForce = c.rotationForce;
    target->GetTransform().SetPosition({c.targetX, 0.0f, 0.0f});
    // Starts at yaw 0, facing away from the court, so a single frame must set the yaw outright and
    // not ease toward it.
    camera->GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    PlaceAtGoal();
    rig->SetEnabled(true);
    Step();
    const glm::vec3 forward = camera->GetTransform().Forward();
    // The pitch shortens the horizontal part of the forward axis; dropping y and normalizing
    // leaves the yaw alone to compare.
    const glm::vec3 flat = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
    const float yaw = glm::radians(c.yawDegrees);
    EXPECT_TRUE(Near(flat, glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)), 1e-4f));
    // The same frame also tilts by 40 / 60 of a degree, so the pitch ends just above 30 and not on
    // it.
    EXPECT_GT(Pitch(), 30.0f) << "yawing keeps the pitch";
}

INSTANTIATE_TEST_SUITE_P(Targets, CameraYaw,
                         ::testing::Values(YawCase{"CentredLooksDownTheCourt", 0.0f, 3.0f, 180.0f},
                                           YawCase{"NoForceAlwaysLooksAlongMinusZ", 4.0f, 0.0f, 180.0f},
                                           YawCase{"RightOfCentre", 2.0f, 3.0f, -174.0f},
                                           YawCase{"LeftOfCentre", -1.5f, 4.0f, 174.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, ZoomInThenOutRestoresTheHeight) {
    // Multipliers below 1 lower the camera and 1.25 raises it; zooming out must undo both. The way
    // back is compared with a tolerance relative to the height, as multiplying and dividing floats
    // may not return the exact value.
    for (const float multiplier : {0.8f, 0.5f, 1.25f}) {
        rig->zoomHeightMultiplier = multiplier;
        const float start = rig->height;
        rig->Zoom(true);
        EXPECT_FLOAT_EQ(rig->height, start * multiplier);
        rig->Zoom(false);
        EXPECT_NEAR(rig->height, start, 1e-5f * start) << "multiplier " << multiplier;
    }
    // One call of each kind for each of the three multipliers.
    EXPECT_EQ(CountCalls("Zoom(true)"), 3u);
    EXPECT_EQ(CountCalls("Zoom(false)"), 3u);
}

TEST_F(CameraRig, ZoomedRigSettlesAtTheScaledHeight) {
    rig->height = 10.0f;
    rig->zoomHeightMultiplier = 0.8f;
    rig->SetEnabled(true);
    rig->Zoom(true);
    RunFor(3.0);
    // The target stands at height 0, so the camera settles at 10 * 0.8 = 8: the spring follows the
    // height as it is now, not as it was when the rig was enabled.
    EXPECT_NEAR(Position().y, 8.0f, 1e-3f);
}

TEST_F(CameraRig, SwitchFollowsTheOtherNodeThenReturnsSoftly) {
    Object& other = Make("Score view", {0.0f, 1.0f, 2.0f});
    rig->SetEnabled(true);
    PlaceAtGoal();
    rig->StartRoutine(rig->Switch(&other, 3.0f, 0.2f));
    // Checked before any step: starting the routine already swaps the target and the smoothing,
    // without waiting for the next frame.
    EXPECT_EQ(rig->camTarget.Get(), &other);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.2f);
    RunFor(2.5);
    EXPECT_TRUE(Near(Position(), Goal(&other), 1e-3f)) << "following the score view";

    // The target returns first and the smoothing later, so the way back to the own target still
    // uses the switch's softness. Restoring both at once would change how that move looks.
    RunFor(1.0);  // 3.5 s: the own target is back, the soft smoothing still on
    EXPECT_EQ(rig->camTarget.Get(), target);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.2f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.5f);
    RunFor(2.0);
    EXPECT_TRUE(Near(Position(), Goal(), 1e-3f));
    EXPECT_EQ(CountCalls("Switch"), 1u);
}

// Each switch saves the target and smoothing it finds and later writes them back, regardless of
// other switches. With overlapping switches the final state is therefore what the last one found,
// here First and 0.6, and not the rig's original values.
TEST_F(CameraRig, NestedSwitchesEachRestoreWhatTheyFoundSoTheLastToFinishWins) {
    Object& first = Make("First");
    Object& second = Make("Second");
    rig->StartRoutine(rig->Switch(&first, 1.0f, 0.6f));
    RunFor(0.5);
    rig->SwitchTargetTemp(&second, 2.0f, 0.8f);  // finds First and 0.6
    RunFor(0.25);
    EXPECT_EQ(rig->camTarget.Get(), &second);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.8f);

    RunFor(0.5);  // 1.25 s: the first switch gave back the original node
    EXPECT_EQ(rig->camTarget.Get(), target);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.8f);
    // The first switch writes back 0.5 although the second is still running with its own 0.8.
    RunFor(1.0);  // 2.25 s: and its smoothing
    EXPECT_FLOAT_EQ(rig->smoothness, 0.5f);

    RunFor(0.5);  // 2.75 s: the second restores what it found
    EXPECT_EQ(rig->camTarget.Get(), &first);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.6f);
    // Nothing is left to run, so First and 0.6 stay in force.
    RunFor(2.0);
    EXPECT_EQ(rig->camTarget.Get(), &first);
    EXPECT_FLOAT_EQ(rig->smoothness, 0.6f);
    EXPECT_EQ(CountCalls("Switch"), 2u);
    EXPECT_EQ(CountCalls("SwitchTargetTemp"), 1u);
}

// The sum of `frames` offsets drawn the way the shake draws them.
glm::vec3 ReplayShake(Random& random, int frames, float amount) {
    glm::vec3 sum(0.0f);
    for (int i = 0; i < frames; ++i) {
        // Three separate statements fix the draw order as x, y, z. Drawn inside the constructor's
        // argument list, the order would be up to the compiler and the replay could differ from
        // the shake.
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        sum += glm::vec3(x, y, z) * amount;
    }
    return sum;
}

TEST_F(CameraRig, ShakeAddsARandomOffsetEveryFrameForItsDuration) {
    // Taken before the shake starts, so that it draws the same numbers the shake is about to draw.
    Random replay = Replay();
    const glm::vec3 start = Position();
    // The rig stays disabled, so no spring pulls the camera back and the offsets simply add up.
    // The seventh frame would come at 0.1 s, past 0.09, and the remaining steps must add nothing.
    rig->StartRoutine(rig->Shake(0.09f, 0.5f));  // frames at 0, 1/60 ... 5/60 s: six offsets
    Step(10);
    EXPECT_TRUE(Near(Position(), start + ReplayShake(replay, 6, 0.5f), 1e-5f));
    EXPECT_EQ(CountCalls("Shake"), 1u);
}

TEST_F(CameraRig, ShakesStartedTogetherAddUp) {
    Random replay = Replay();
    const glm::vec3 start = Position();
    rig->StartRoutine(rig->Shake(0.09f, 0.5f));
    rig->StartRoutine(rig->Shake(0.04f, 0.5f));  // three offsets
    Step(10);
    // Six offsets and three make nine. The two shakes take turns drawing, but with the same amount
    // for both the sum does not depend on which one drew which offset.
    EXPECT_TRUE(Near(Position(), start + ReplayShake(replay, 9, 0.5f), 1e-5f));
}

TEST_F(CameraRig, FollowSpringPullsAShakenCameraBack) {
    PlaceAtGoal();
    rig->SetEnabled(true);
    Step();
    rig->StartRoutine(rig->Shake(0.12f, 0.5f));
    // Three frames in, the 0.12 s shake is still running, so the camera is seen off its goal
    // before the spring wins.
    Step(3);
    EXPECT_GT(glm::distance(Position(), Goal()), 0.05f);
    RunFor(4.0);
    EXPECT_TRUE(Near(Position(), Goal(), 1e-3f));
}

TEST_F(CameraRig, ShakeHoldsWhileGameTimeStandsStill) {
    PlaceAtGoal();
    rig->SetEnabled(true);
    Step();
    engine->SetTimeScale(0.0f);
    Step();
    rig->StartRoutine(rig->Shake(0.12f, 0.5f));
    // Thirty frames are half a second of real time, longer than the whole shake. One that ran on
    // real time would be over before the game resumes, and the check after resuming would fail.
    Step(30);
    EXPECT_EQ(Position(), Goal()) << "a paused game keeps its view";
    engine->SetTimeScale(1.0f);
    Step();
    EXPECT_NE(Position(), Goal());
    RunFor(4.0);
    EXPECT_TRUE(Near(Position(), Goal(), 1e-3f));
}

struct FacingCase {
    const char* name;
    glm::vec3 own;
    glm::vec3 camera;
};

// Carries no parameter, so the plain tests can use it; the parameterized placements need the
// derived class below.
class Facing : public MatchFixture {};
class FacingCamera : public Facing, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingCamera, TurnsItsForwardAxisTowardTheMainCamera) {
    const FacingCase& c = GetParam();
    Make("Main Camera", c.camera).AddComponent<Camera>();
    Object& sign = Make("Sign", c.own);
    sign.AddComponent<FaceCamera>();
    Step();
    // The whole direction counts, not just the yaw: from the origin to (3, 4, -2) the sign must
    // also look up. The two positions of a case must differ, or there is no direction to
    // normalize.
    EXPECT_TRUE(Near(sign.GetTransform().Forward(), glm::normalize(c.camera - c.own), 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, FacingCamera,
    ::testing::Values(FacingCase{"Behind", {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 5.0f}},
                      FacingCase{"AboveAndAside", {0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, -2.0f}},
                      FacingCase{"AcrossTheCourt", {2.0f, 1.0f, 2.0f}, {-2.0f, 1.0f, -2.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Facing, IgnoresADisabledCameraAndTakesTheNextOne) {
    // Made first and placed on the other side, so picking it would turn the sign to -Z instead of
    // +X.
    Make("Off camera", {0.0f, 0.0f, -5.0f}).AddComponent<Camera>().SetEnabled(false);
    Make("Main Camera", {5.0f, 0.0f, 0.0f}).AddComponent<Camera>();
    Object& sign = Make("Sign");
    sign.AddComponent<FaceCamera>();
    Step();
    EXPECT_TRUE(Near(sign.GetTransform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f), 1e-4f));
}

TEST_F(Facing, KeepsItsFacingWhenThereIsNoCamera) {
    Object& sign = Make("Sign");
    sign.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    sign.AddComponent<FaceCamera>();
    Step();
    // A yaw of 90 degrees points the forward axis along +X, and without a camera it must stay so.
    EXPECT_TRUE(Near(sign.GetTransform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f));
}

class Referee : public MatchFixture {
  protected:
    void SetUp() override {
        referee = &Make("Referee", {0.0f, 2.0f, 0.0f});
        referee->AddComponent<RotateReferee>();
    }
    Ball& MakeBall(const std::string& name, glm::vec3 at, bool inactive) {
        Ball& ball = Make(name, at).AddComponent<Ball>();
        // The ball's own flag, separate from whether its object is active in the scene; the
        // referee has to respect both.
        ball.inactive = inactive;
        return ball;
    }
    glm::vec3 Forward() const { return referee->GetTransform().Forward(); }
    Object* referee = nullptr;
};

// Each wrong choice gives its own direction: the old ball -Z, the dead one -X. The rally ball is 3
// to the side and 4 above the referee, so looking straight at it would give (0.6, 0.8, 0); a turn
// about the vertical axis alone gives (1, 0, 0).
TEST_F(Referee, YawsTowardTheLastActiveBallOnly) {
    MakeBall("Old ball", {0.0f, 1.0f, -4.0f}, false);
    MakeBall("Rally ball", {3.0f, 6.0f, 0.0f}, false);
    MakeBall("Dead ball", {-3.0f, 0.5f, 0.0f}, true);
    Step();
    EXPECT_TRUE(Near(Forward(), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f)) << "level, toward the rally ball";
}

TEST_F(Referee, KeepsItsLastFacingWhenNoBallIsInPlay) {
    Ball& ball = MakeBall("Ball", {0.0f, 1.0f, 5.0f}, false);
    Step();
    ASSERT_TRUE(Near(Forward(), glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
    ball.inactive = true;
    // Moved to the side so that a referee still watching it would visibly turn.
    ball.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    Step();
    EXPECT_TRUE(Near(Forward(), glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
    // The referee must cope with the ball it last watched being gone; `ball` must not be used
    // after this.
    engine->GetScene().Destroy(ball.GetObject());
    Step(2);
    EXPECT_TRUE(Near(Forward(), glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
}

// The balls are gathered once and again only when the tree changes: a ball served later, or one shown
// again, is watched from the frame it appears.
TEST_F(Referee, WatchesABallThatAppearsOrIsShownAfterTheFirstFrames) {
    MakeBall("First", {0.0f, 1.0f, 5.0f}, false);
    Step();
    ASSERT_TRUE(Near(Forward(), glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
    MakeBall("Served later", {4.0f, 1.0f, 0.0f}, false);
    Step();
    EXPECT_TRUE(Near(Forward(), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f))
        << "toward the ball made after the first";
    // Made last, it would be the one to watch if it were shown, so the unchanged facing proves
    // that hiding it counts.
    Ball& hidden = MakeBall("Hidden", {-4.0f, 1.0f, 0.0f}, false);
    hidden.GetObject().SetActive(false);
    Step();
    EXPECT_TRUE(Near(Forward(), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f)) << "a hidden ball is not watched";
    hidden.GetObject().SetActive(true);
    Step();
    EXPECT_TRUE(Near(Forward(), glm::vec3(-1.0f, 0.0f, 0.0f), 1e-5f)) << "shown again, it is";
}

class MatchCamera : public MatchFixture {};

// Where a world point lands on screen, -1 to 1 on both axes inside the view.
glm::vec2 Project(const Camera& camera, glm::vec2 screen, glm::vec3 point) {
    const Transform& t = camera.GetTransform();
    const glm::vec3 d = point - t.Position();
    const float depth = glm::dot(d, t.Forward());
    const float tanHalf = std::tan(glm::radians(camera.fov) / 2.0f);
    const float aspect = screen.x / screen.y;
    return {glm::dot(d, t.Rotation() * glm::vec3(1, 0, 0)) / depth / (tanHalf * aspect),
            glm::dot(d, t.Rotation() * glm::vec3(0, 1, 0)) / depth / tanHalf};
}

// The match's framing on a portrait screen with a banner's band along its bottom: the far end of the court
// and the opponent in view, the court reaching down to the bottom (little grass below the near baseline), the
// player's whole figure on screen and above the band, in the rally, the serve and the score view.
class MatchFraming : public MatchCamera {
  protected:
    void SetUp() override {
        // Must come first, since everything below is looked up in the loaded scene.
        Load();
        rig = Find("Main Camera").GetComponent<CameraMovement>();
        camera = Find("Main Camera").GetComponent<Camera>();
        screen = engine->GetInput().ScreenSize();
        // The court's scale is taken as its size, centred on the origin: the far baseline lies at
        // -half.z and the near one at +half.z, on the player's side.
        half = Find("Court").GetTransform().LocalScale() * 0.5f;
    }
    // Screen position as fractions, 0 at the top and 1 at the bottom.
    float Down(glm::vec3 p) const { return 0.5f - Project(*camera, screen, p).y * 0.5f; }
    // Takes the absolute value, so it does not matter which side counts as positive x.
    bool Across(glm::vec3 p) const { return std::abs(Project(*camera, screen, p).x) < 1.0f; }
    void ExpectPlayerWhollyAboveTheBand(const char* view) {
        const glm::vec3 feet = ThePlayer().GetTransform().Position();
        // The banner's height is given in points and turned into pixels from the screen's width.
        // The result is the band's upper edge measured from the top: a band 96 pixels high on a
        // 960 pixel screen gives 0.9.
        const float band = 1.0f - ScreenInsets{0.0f, BANNER_POINTS}.BottomPixels(screen.x) / screen.y;
        // The two ends of the figure stand for all of it; the player's position is taken to be at
        // the feet.
        for (const glm::vec3 p : {feet, feet + glm::vec3(0.0f, FIGURE_HEIGHT, 0.0f)}) {
            EXPECT_TRUE(Across(p)) << view << " " << Text(p);
            EXPECT_GT(Down(p), 0.0f) << view << " " << Text(p);
            EXPECT_LT(Down(p), band) << view << " " << Text(p);
        }
    }
    static constexpr float BANNER_POINTS = 50.0f;
    static constexpr float FIGURE_HEIGHT = 1.9f;
    static constexpr float MOST_GRASS = 0.12f;  // of the screen's height, below the near baseline

    CameraMovement* rig = nullptr;
    const Camera* camera = nullptr;
    glm::vec2 screen{0.0f};
    glm::vec3 half{0.0f};
};

TEST_F(MatchFraming, TheRallyShowsTheFarEndTheOpponentAndThePlayer) {
    // Stops the test at once if loading left the rig on, as the lines after it rely on switching
    // from the scene's view to the follow view.
    ASSERT_FALSE(rig->Enabled()) << "the start screen keeps the scene's view";
    rig->SetEnabled(true);
    RunFor(3.0);
    const glm::vec3 player = ThePlayer().GetTransform().Position();
    EXPECT_GT(rig->GetTransform().Position().z, player.z) << "behind the player";
    const glm::vec3 opponentHead = TheOpponent().GetTransform().Position() + glm::vec3(0.0f, 2.0f, 0.0f);
    // The two far corners are the widest points of the far baseline, so with both in view the
    // whole line is.
    for (const glm::vec3 p : {glm::vec3(half.x, 0, -half.z), glm::vec3(-half.x, 0, -half.z), opponentHead}) {
        EXPECT_TRUE(Across(p)) << Text(p);
        EXPECT_GT(Down(p), 0.0f) << Text(p);
    }
    // Only a lower limit, 0.88 of the way down: the near baseline may also fall below the screen's
    // edge, which leaves no grass at all.
    EXPECT_GT(Down(glm::vec3(0.0f, 0.0f, half.z)), 1.0f - MOST_GRASS) << "the court fills the screen";
    ExpectPlayerWhollyAboveTheBand("rally");
}

TEST_F(MatchFraming, AtTheServeTheCourtReachesTheBottomAndThePlayerIsWhollyOnScreen) {
    const auto check = [&](const char* view) {
        EXPECT_GT(Down(glm::vec3(0.0f, 0.0f, half.z)), 1.0f - MOST_GRASS) << view;
        EXPECT_TRUE(Across(glm::vec3(0.0f, 0.0f, half.z))) << view;
        ExpectPlayerWhollyAboveTheBand(view);
    };
    // No frame has run since loading, so this judges the view exactly as the scene stores it.
    check("the first serve, from the scene's view");
    // The serve has zoomed the rig in already; the follow view takes over from the scene's.
    rig->SetEnabled(true);
    RunFor(3.0);
    check("a serve in the follow view");
}

TEST_F(MatchFraming, TheScoreViewKeepsThePlayerWhollyOnScreen) {
    rig->SetEnabled(true);
    RunFor(2.0);
    rig->StartRoutine(rig->Switch(&Find("Score cam target"), 1.5f, 0.5f));
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        // Checks at frames 14, 29 and so on to 89, every quarter second of the 1.5 s switch, so
        // the player must stay in view while the camera travels and not just where it settles.
        if (frame % 15 == 14) ExpectPlayerWhollyAboveTheBand("score view");
    }
}

}  // namespace kolibri::test
