// The match's presentation clips on the real scene: the camera's closing zoom, the ball growing into a
// fireball, and the figures' run clips chosen by the side they run to.
#include <gtest/gtest.h>

#include <string>

#include "match/Ball.h"
#include "match/CameraZoom.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Player.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace kolibri::test {

class Presentation : public MatchFixture {};

TEST_F(Presentation, TheCameraZoomsInWhenTheMatchEnds) {
    Load();
    Camera& camera = Get<Camera>("Main Camera");
    const CameraZoom& zoom = Get<CameraZoom>("Main Camera");
    const float wide = camera.fov;
    ASSERT_LT(zoom.fov, wide);
    // A single point now ends the match, so WinPoint() alone leads to the closing zoom.
    Manager().pointsToWin = 1;
    Manager().WinPoint();
    // Searches the recorded events anew on each call, so the loop stops on the first frame that
    // has the trigger. The limit of ten seconds turns a missing trigger into a failed assertion
    // instead of an endless loop.
    const auto trigger = [&] { return FirstTime("trigger", {{"obj", "Main Camera"}, {"name", "zoom"}}); };
    while (!trigger() && Now() < 10.0) Step();
    ASSERT_TRUE(trigger()) << "the match ended";
    EXPECT_LT(camera.fov, wide) << "narrowing from the trigger's frame";
}

TEST_F(Presentation, TheZoomReachesItsFieldOfViewAndHolds) {
    Load();
    Camera& camera = Get<Camera>("Main Camera");
    const CameraZoom& zoom = Get<CameraZoom>("Main Camera");
    // Fires the trigger directly, so the clip is tested without playing a match to its end.
    Get<Animator>("Main Camera").SetTrigger("zoom");
    RunFor(zoom.duration + 0.1);
    EXPECT_FLOAT_EQ(camera.fov, zoom.fov);
    // A further second shows that the view neither drifts on nor springs back after the clip has
    // ended.
    RunFor(1.0);
    EXPECT_FLOAT_EQ(camera.fov, zoom.fov);
}

TEST_F(Presentation, TheBallGrowsIntoAFireballWithoutChangingItsBody) {
    Ball* ball = LoadRally();
    ASSERT_NE(ball, nullptr);
    Object& o = ball->GetObject();
    // Taken before the growth, to show afterwards that the scale of the object leaves the
    // collider's own radius untouched.
    const float radius = o.GetComponent<Collider>()->radius;
    ball->anim->SetTrigger("Grow");
    RunFor(0.1);
    // Two samples, 0.1 s and 0.5 s after the trigger, show both a prompt start, above 1.05, and a
    // clear final size, above 1.5.
    const float early = o.GetTransform().LocalScale().x;
    EXPECT_GT(early, 1.05f);
    RunFor(0.4);
    EXPECT_GT(o.GetTransform().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, o.GetTransform().LocalScale().y) << "grows evenly";
    EXPECT_EQ(o.GetComponent<Collider>()->radius, radius) << "only its look grows";
}

struct RunCase {
    const char* name;
    float dx;
    const char* clip;
};

class RunClips : public Presentation, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunClips, APlayerRunningSidewaysLooksTowardTheCourt) {
    Load();
    Player& player = ThePlayer();
    player.showBar = false;
    player.rangeCircle->SetBool("Show", false);
    const glm::vec3 at = player.GetTransform().Position();
    // The target lies three units to the side, so a player slower than 10 units a second is still
    // running when the clip is read after 0.3 s.
    player.target = at + glm::vec3(GetParam().dx, 0.0f, 0.0f);
    RunFor(0.3);
    const Animator& anim = *player.GetObject().GetComponent<Animator>();
    EXPECT_TRUE(anim.GetBool("Moving"));
    // The clip depends on the sign of dx: -3 must give "run right" and 3 "run left".
    EXPECT_EQ(anim.CurrentClip(), GetParam().clip);
}

// World -x is the screen's right, where "Right" runs.
INSTANTIATE_TEST_SUITE_P(Sides, RunClips,
                         ::testing::Values(RunCase{"ToTheRight", -3.0f, "run right"},
                                           RunCase{"ToTheLeft", 3.0f, "run left"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace kolibri::test
