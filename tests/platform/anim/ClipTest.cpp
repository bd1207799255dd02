// Sampling of clips: values at and between keys, easing, looping wrap-around, one-shot clamping.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <ostream>

#include "platform/anim/Clip.h"

namespace kolibri::anim {
namespace {

// The joint's index into the arrays of keys, which have one list for each joint.
constexpr std::size_t ELBOW = static_cast<std::size_t>(Joint::ElbowR);

// Angle about x of the elbow after sampling, in degrees (keys below only rotate about x).
float ElbowAngle(const Clip& clip, float t) {
    Pose pose;
    clip.Sample(t, pose);
    const glm::quat q = pose[Joint::ElbowR];
    // A turn by an angle about x has x = sin(angle / 2) and w = cos(angle / 2), so atan2 gives
    // half the angle. Unlike glm::angle this keeps the sign, so a turn the wrong way is noticed.
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// Gives the hips the same keys as the elbow at a hundredth of the value, 90 degrees going with
// 0.9, so one expected number checks both tracks. The default length of 2 s leaves a stretch after
// a last key at 1 s, which the looping cases need.
Clip ElbowClip(bool loop, Ease ease, std::vector<std::pair<float, float>> keys, float length = 2.0f) {
    JointKeys joints;
    std::vector<OffsetKey> hips;
    for (const auto& [t, degrees] : keys) {
        joints[ELBOW].push_back({t, EulerDegrees({degrees, 0.0f, 0.0f})});
        hips.push_back({t, glm::vec3(0.0f, degrees / 100.0f, 0.0f)});
    }
    return Clip("test", length, loop, ease, joints, hips);
}

struct SampleCase {
    const char* label;
    bool loop;
    Ease ease;
    std::vector<std::pair<float, float>> keys;  // time, degrees
    float t;
    float expected;
};
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.label;
}

class ClipSampleTest : public testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampleTest, GivesTheInterpolatedRotationAndHipsOffset) {
    const SampleCase& c = GetParam();
    const Clip clip = ElbowClip(c.loop, c.ease, c.keys);
    EXPECT_NEAR(ElbowAngle(clip, c.t), c.expected, 0.01f);
    Pose pose;
    clip.Sample(c.t, pose);
    EXPECT_NEAR(pose.hipsOffset.y, c.expected / 100.0f, 1e-4f);
}

// Smooth at a quarter gives 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, and 80 times that is 12.5. In a
// loop of 2 s the first key follows the last one again 2 s after its own time: with keys at 0 and
// 1, time 1.5 is halfway from 90 back to 0. Time 4.5 wraps to 0.5 and -1.75 to 0.25. With keys at
// 0.5 and 1.5, time 0 counts as 2.0, halfway between 1.5 and 2.5.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClipSampleTest,
    testing::Values(
        SampleCase{"atFirstKey", false, Ease::Linear, {{0.0f, 10.0f}, {1.0f, 90.0f}}, 0.0f, 10.0f},
        SampleCase{"atLastKey", false, Ease::Linear, {{0.0f, 10.0f}, {1.0f, 90.0f}}, 1.0f, 90.0f},
        SampleCase{"linearHalfway", false, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 90.0f}}, 0.5f, 45.0f},
        SampleCase{"linearQuarter", false, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 80.0f}}, 0.25f, 20.0f},
        SampleCase{"smoothQuarterEasesIn", false, Ease::Smooth, {{0.0f, 0.0f}, {1.0f, 80.0f}}, 0.25f, 12.5f},
        SampleCase{
            "middleSegment", false, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 40.0f}, {1.5f, 60.0f}}, 1.25f, 50.0f},
        SampleCase{"oneShotHoldsLastKey", false, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 90.0f}}, 7.0f, 90.0f},
        SampleCase{"oneShotHoldsFirstKey", false, Ease::Linear, {{0.5f, 30.0f}, {1.0f, 90.0f}}, 0.1f, 30.0f},
        SampleCase{"oneShotBeforeStart", false, Ease::Linear, {{0.0f, 30.0f}, {1.0f, 90.0f}}, -3.0f, 30.0f},
        SampleCase{
            "loopBlendsLastKeyBackToFirst", true, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 90.0f}}, 1.5f, 45.0f},
        SampleCase{"loopWrapsPastItsLength", true, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 90.0f}}, 4.5f, 45.0f},
        SampleCase{"loopWrapsNegativeTime", true, Ease::Linear, {{0.0f, 0.0f}, {1.0f, 80.0f}}, -1.75f, 20.0f},
        SampleCase{"loopBeforeALateFirstKey", true, Ease::Linear, {{0.5f, 0.0f}, {1.5f, 90.0f}}, 0.0f, 45.0f},
        SampleCase{"singleKeyIsConstant", true, Ease::Smooth, {{0.7f, 33.0f}}, 1.9f, 33.0f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ClipTest, SampleResetsJointsTheClipDoesNotKey) {
    const Clip clip = ElbowClip(false, Ease::Linear, {{0.0f, 45.0f}});
    Pose pose;
    // Starts from a turned head, which the clip has no keys for. Were Sample to leave such joints
    // alone, the pose of an earlier clip would linger in a reused Pose.
    pose[Joint::Head] = EulerDegrees({0.0f, 50.0f, 0.0f});
    clip.Sample(0.0f, pose);
    EXPECT_FLOAT_EQ(pose[Joint::Head].w, 1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(pose[Joint::ElbowR])), 45.0f, 0.01f);
}

// From 170 to -170 is 20 degrees by way of 180 but 340 by way of 0. The midpoint tells the two
// apart: 180 on the short way, 0 on the long one.
TEST(ClipTest, SlerpTakesTheShortWayRound) {
    const Clip clip = ElbowClip(false, Ease::Linear, {{0.0f, 170.0f}, {1.0f, -170.0f}});
    Pose pose;
    clip.Sample(0.5f, pose);
    EXPECT_NEAR(glm::degrees(glm::angle(pose[Joint::ElbowR])), 180.0f, 0.05f);
}

// The order shows in the result: with y first, the limb would lie on the turning axis and stay
// put, and x would then leave it along +z instead of +x.
TEST(ClipTest, EulerAnglesTurnAboutXFirstThenY) {
    // A hanging limb raised forward by x = -90 points along +z; y = 90 then turns it towards +x.
    const glm::vec3 limb = EulerDegrees({-90.0f, 90.0f, 0.0f}) * glm::vec3(0.0f, -1.0f, 0.0f);
    EXPECT_NEAR(limb.x, 1.0f, 1e-5f);
    EXPECT_NEAR(limb.y, 0.0f, 1e-5f);
    EXPECT_NEAR(limb.z, 0.0f, 1e-5f);
    const glm::vec3 side = EulerDegrees({0.0f, 0.0f, 90.0f}) * glm::vec3(0.0f, -1.0f, 0.0f);
    EXPECT_NEAR(side.x, 1.0f, 1e-5f);  // +z swings a hanging limb towards +x
}

// The weight is the share of the second pose. The first one is at rest, so a quarter of 80 degrees
// is 20 and a quarter of 0.4 is 0.1.
TEST(ClipTest, BlendingPosesWeighsEveryJointAndTheHips) {
    Pose a, b;
    b[Joint::KneeL] = EulerDegrees({80.0f, 0.0f, 0.0f});
    b.hipsOffset = {0.0f, 0.4f, 0.0f};
    const Pose mid = BlendPoses(a, b, 0.25f);
    EXPECT_NEAR(glm::degrees(glm::angle(mid[Joint::KneeL])), 20.0f, 0.01f);
    EXPECT_NEAR(mid.hipsOffset.y, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace kolibri::anim
