// Clip playback: cross-fade weights, interrupted fades without pops, one-shots returning to the default,
// speed.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/ClipPlayer.h"

namespace kolibri::anim {
namespace {

// The joint's index, for the arrays of keys that are not addressed by Joint itself.
constexpr std::size_t KNEE = static_cast<std::size_t>(Joint::KneeR);

// Keys are pairs of time and degrees about x. Linear easing keeps the expected angles simple
// fractions, and the empty list leaves the hips without keys.
std::shared_ptr<const Clip> KneeClip(const char* name, bool loop, std::vector<std::pair<float, float>> keys,
                                     float length) {
    JointKeys joints;
    for (const auto& [t, degrees] : keys) joints[KNEE].push_back({t, EulerDegrees({degrees, 0.0f, 0.0f})});
    return std::make_shared<const Clip>(name, length, loop, Ease::Linear, joints, std::vector<OffsetKey>{});
}

class ClipPlayerTest : public testing::Test {
  protected:
    // Evaluates the pose without advancing time, so a test can read the angle repeatedly between
    // updates.
    float Knee() const {
        Pose pose;
        player.Evaluate(pose);
        return glm::degrees(glm::angle(pose[Joint::KneeR]));
    }

    ClipPlayer player;
    std::shared_ptr<const Clip> straight = KneeClip("straight", true, {{0.0f, 0.0f}}, 1.0f);
    std::shared_ptr<const Clip> bent = KneeClip("bent", true, {{0.0f, 80.0f}}, 1.0f);
    // Goes from 0 to 60 degrees in 1 s, so its angle is 60 times its time, and a reading shows how
    // far it has played.
    std::shared_ptr<const Clip> kick = KneeClip("kick", false, {{0.0f, 0.0f}, {1.0f, 60.0f}}, 1.0f);
};

TEST_F(ClipPlayerTest, CrossFadeWeightRisesLinearlyOverTheFade) {
    player.Play(straight);
    player.Play(bent, 0.4f);
    EXPECT_FLOAT_EQ(player.FadeWeight(), 0.0f);
    EXPECT_NEAR(Knee(), 0.0f, 0.01f);
    // 0.1 s of a 0.4 s fade is a weight of 0.25, and 0.25 * 80 = 20 degrees. The next step reaches
    // 0.3 s, so 0.75 * 80 = 60.
    player.Update(0.1f);
    EXPECT_NEAR(player.FadeWeight(), 0.25f, 1e-6f);
    EXPECT_NEAR(Knee(), 20.0f, 0.01f);
    player.Update(0.2f);
    EXPECT_NEAR(Knee(), 60.0f, 0.01f);
    player.Update(0.1f);
    EXPECT_FLOAT_EQ(player.FadeWeight(), 1.0f);
    EXPECT_NEAR(Knee(), 80.0f, 0.01f);
}

TEST_F(ClipPlayerTest, WithoutAFadeTheNewClipShowsAtOnce) {
    player.Play(straight);
    player.Play(bent);
    EXPECT_NEAR(Knee(), 80.0f, 0.01f);
}

TEST_F(ClipPlayerTest, TheClipFadingOutKeepsMoving) {
    player.Play(kick);
    player.Update(0.5f);  // kick at 30
    player.Play(straight, 1.0f);
    player.Update(0.25f);  // kick at 45, weight 0.25 towards 0
    // Gives 33.75. If the outgoing clip had stopped at 30 when the fade began, the angle would be
    // 22.5.
    EXPECT_NEAR(Knee(), 45.0f * 0.75f, 0.01f);
}

TEST_F(ClipPlayerTest, InterruptingAFadeContinuesFromTheBlendWithoutAJump) {
    player.Play(straight);
    player.Play(bent, 0.4f);
    player.Update(0.2f);
    // Halfway through the fade from 0 to 80, so this is 40 degrees.
    const float before = Knee();
    player.Play(kick, 0.2f);
    EXPECT_NEAR(Knee(), before, 0.01f);
    player.Update(0.1f);  // halfway from the frozen 40 to kick's 6
    EXPECT_NEAR(Knee(), 0.5f * (40.0f + 6.0f), 0.01f);
}

TEST_F(ClipPlayerTest, AFinishedOneShotFadesBackToTheDefault) {
    // With nothing playing yet, setting the default also starts it, as the next line checks.
    player.SetDefault(straight, 0.5f);
    EXPECT_EQ(player.Current(), straight.get());
    player.Play(kick, 0.0f);
    player.Update(0.9f);
    EXPECT_EQ(player.Current(), kick.get());
    // Takes kick to 1.1 s, past its length of 1 s, which hands over to the default. The player
    // then no longer counts as finished, because its current clip is the looping one.
    player.Update(0.2f);
    EXPECT_EQ(player.Current(), straight.get());
    EXPECT_FALSE(player.IsFinished());
    EXPECT_NEAR(Knee(), 60.0f, 0.01f);  // the fade starts from kick's last pose
    player.Update(0.5f);
    EXPECT_NEAR(Knee(), 0.0f, 0.01f);
}

TEST_F(ClipPlayerTest, AOneShotWithoutADefaultHoldsItsLastPose) {
    player.Play(kick);
    player.Update(3.0f);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_NEAR(Knee(), 60.0f, 0.01f);
}

TEST_F(ClipPlayerTest, SpeedScalesHowFastClipsAdvance) {
    player.Play(kick);
    player.SetSpeed(2.0f);
    // 0.25 s at double speed is 0.5 s of clip time, where kick stands at 30 degrees.
    player.Update(0.25f);
    EXPECT_NEAR(player.Time(), 0.5f, 1e-6f);
    EXPECT_NEAR(Knee(), 30.0f, 0.01f);
    player.SetSpeed(-1.0f);  // never runs backwards
    player.Update(0.25f);
    EXPECT_NEAR(player.Time(), 0.5f, 1e-6f);
}

TEST_F(ClipPlayerTest, WithNothingPlayingItGivesTheRestPose) {
    player.Update(0.1f);
    EXPECT_NEAR(Knee(), 0.0f, 1e-6f);
    EXPECT_EQ(player.Current(), nullptr);
}

}  // namespace
}  // namespace kolibri::anim
