// The procedural humanoid: dressed pieces on every slot, standing on the ground, symmetric, facing
// forward, and joints that follow a pose.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/render/HumanoidMesh.h"
#include "platform/render/MeshTestUtil.h"

namespace kolibri::render {
namespace {

using anim::HumanoidSlot;
using anim::Joint;

// Builds the humanoid and racket from their shape values and checks the result by geometry: bounds
// of the meshes and positions of the joints. The fixture makes one default figure and its rest
// matrices, which the tests use as the baseline for posed or moved figures. Meshes are given
// relative to their joint, so a joint's matrix has to be applied before parts can be compared in
// one space. The axes are +Y up, +Z forward and +X to the figure's left.
glm::vec3 PositionOf(const JointMatrices& joints, Joint joint) {
    return glm::vec3(joints[static_cast<std::size_t>(joint)][3]);
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-5f)
        << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
}

class HumanoidMeshTest : public ::testing::Test {
  protected:
    // These three members must stay in this order: C++ initialises them as declared, and humanoid
    // reads shape while rest reads humanoid.
    const HumanoidShape shape{};
    const HumanoidMesh humanoid = MakeHumanoid(shape);
    const JointMatrices rest = ComputeJointMatrices(humanoid.restOffsets, anim::Pose{});

    // Returns a pointer into humanoid.parts, or null if the joint has no piece in that slot. The
    // first match is enough because another test requires each joint and slot pair to be unique.
    const HumanoidPart* Find(Joint joint, HumanoidSlot slot) const {
        for (const HumanoidPart& part : humanoid.parts)
            if (part.joint == joint && part.slot == slot) return &part;
        return nullptr;
    }
    // Uses the rest matrices, so the result does not reflect any pose a test sets up.
    testing::Bounds WorldBounds(const MeshData& mesh, Joint joint) const {
        return testing::BoundsOf(mesh, rest[static_cast<std::size_t>(joint)]);
    }
};

TEST_F(HumanoidMeshTest, EverySlotDressesSomePartAndEveryPieceIsWellFormed) {
    std::set<int> slots;
    std::set<std::pair<Joint, HumanoidSlot>> seen;
    for (const HumanoidPart& part : humanoid.parts) {
        EXPECT_TRUE(testing::IsWellFormed(part.mesh))
            << anim::JOINT_NAMES[static_cast<std::size_t>(part.joint)];
        // insert reports false in second for a pair already present, which exposes a duplicate
        // part.
        EXPECT_TRUE(seen.insert({part.joint, part.slot}).second) << "one part per joint and slot";
        slots.insert(static_cast<int>(part.slot));
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(anim::HUMANOID_SLOT_COUNT));
    // Details belong to no slot, so they count neither towards the slots nor towards the
    // uniqueness check.
    for (const HumanoidDetail& detail : humanoid.details) EXPECT_TRUE(testing::IsWellFormed(detail.mesh));
}

TEST_F(HumanoidMeshTest, SlotsDressTheRightBodyParts) {
    EXPECT_NE(Find(Joint::Head, HumanoidSlot::Skin), nullptr);
    EXPECT_NE(Find(Joint::Chest, HumanoidSlot::Shirt), nullptr);
    EXPECT_NE(Find(Joint::Hips, HumanoidSlot::Shorts), nullptr);
    EXPECT_NE(Find(Joint::FootL, HumanoidSlot::Shoes), nullptr);
    EXPECT_NE(Find(Joint::FootR, HumanoidSlot::Shoes), nullptr);
    EXPECT_NE(Find(Joint::HandR, HumanoidSlot::Skin), nullptr);
}

TEST_F(HumanoidMeshTest, StandsOnTheGroundAtRest) {
    testing::Bounds body;
    for (const HumanoidPart& part : humanoid.parts) {
        const testing::Bounds bounds = WorldBounds(part.mesh, part.joint);
        // Two opposite corners are enough to join axis-aligned boxes, since they hold the extremes
        // on all three axes.
        body.Add(bounds.min);
        body.Add(bounds.max);
    }
    EXPECT_NEAR(body.min.y, 0.0f, 1e-4f);
    // The head's centre lies headCentre above its joint, and the radius reaches the crown. No
    // dressed part may rise above that.
    const float headTop = PositionOf(rest, Joint::Head).y + shape.headCentre + shape.headRadius;
    EXPECT_NEAR(body.max.y, headTop, 1e-4f);
    EXPECT_NEAR(body.Centre().x, 0.0f, 1e-4f);
}

TEST_F(HumanoidMeshTest, RightSideMirrorsTheLeft) {
    const std::pair<Joint, Joint> pairs[] = {{Joint::ShoulderL, Joint::ShoulderR},
                                             {Joint::ElbowL, Joint::ElbowR},
                                             {Joint::HipL, Joint::HipR},
                                             {Joint::FootL, Joint::FootR}};
    for (const auto& [left, right] : pairs) {
        for (const HumanoidPart& part : humanoid.parts) {
            if (part.joint != left) continue;
            const HumanoidPart* mirror = Find(right, part.slot);
            // Stops here on a missing counterpart, because mirror is dereferenced below.
            ASSERT_NE(mirror, nullptr);
            const testing::Bounds l = WorldBounds(part.mesh, left);
            const testing::Bounds r = WorldBounds(mirror->mesh, right);
            // Negating x swaps the ends of the range: a left part spanning 0.1 to 0.3 must have a
            // right twin from -0.3 to -0.1. Hence the right minimum comes from the left maximum,
            // while y and z carry over unchanged.
            ExpectNear(r.min, glm::vec3(-l.max.x, l.min.y, l.min.z), "mirrored min");
            ExpectNear(r.max, glm::vec3(-l.min.x, l.max.y, l.max.z), "mirrored max");
        }
    }
}

TEST_F(HumanoidMeshTest, FacesForwardWithItsEyesAndShoes) {
    const glm::vec3 head = PositionOf(rest, Joint::Head);
    ASSERT_FALSE(humanoid.details.empty());
    // The eyes are expected to be the first detail, so the order of details matters here. Their
    // rearmost point must still be more than half a head radius in front of the head joint.
    const testing::Bounds eyes = WorldBounds(humanoid.details.front().mesh, Joint::Head);
    EXPECT_GT(eyes.min.z, head.z + 0.5f * shape.headRadius);
    const testing::Bounds shoe = WorldBounds(Find(Joint::FootL, HumanoidSlot::Shoes)->mesh, Joint::FootL);
    // Compares reach ahead of z = 0 with reach behind it: a shoe from -0.1 to 0.2 passes because
    // 0.2 exceeds 0.1.
    EXPECT_GT(shoe.max.z, -shoe.min.z);
}

TEST_F(HumanoidMeshTest, RestJointsSitAtTheSummedOffsets) {
    ExpectNear(PositionOf(rest, Joint::Hips), {0.0f, shape.hipsHeight, 0.0f}, "hips");
    const glm::vec3 chest(0.0f, shape.hipsHeight + shape.spineLength + shape.chestLength, 0.0f);
    // shoulderOffset describes the left side; flipping its x gives the right shoulder.
    ExpectNear(PositionOf(rest, Joint::ShoulderR), chest + shape.shoulderOffset * glm::vec3(-1, 1, 1),
               "right shoulder");
    ExpectNear(
        PositionOf(rest, Joint::HandL),
        chest + shape.shoulderOffset - glm::vec3(0.0f, shape.upperArmLength + shape.forearmLength, 0.0f),
        "left hand");
}

TEST_F(HumanoidMeshTest, BendingAnElbowMovesOnlyThatHand) {
    anim::Pose pose;
    // The rotation is local to the elbow and turns what hangs below it, so the elbow itself stays
    // in place. The joints left alone keep their rest rotation.
    pose[Joint::ElbowR] = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    const JointMatrices bent = ComputeJointMatrices(humanoid.restOffsets, pose);
    const glm::vec3 elbow = PositionOf(rest, Joint::ElbowR);
    // A quarter turn about +X swings the hanging forearm (-Y) to point backwards (-Z).
    ExpectNear(PositionOf(bent, Joint::HandR), elbow + glm::vec3(0.0f, 0.0f, -shape.forearmLength),
               "right hand");
    ExpectNear(PositionOf(bent, Joint::HandL), PositionOf(rest, Joint::HandL), "left hand");
    ExpectNear(PositionOf(bent, Joint::ElbowR), elbow, "right elbow");
}

TEST_F(HumanoidMeshTest, ParentRotationsCarryTheirChildren) {
    anim::Pose pose;
    pose[Joint::Hips] = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    // A quarter turn about +Z takes the hanging arm from -Y to +X in the body's space; the half
    // turn of the hips then carries that to -X.
    pose[Joint::ShoulderL] = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    const JointMatrices posed = ComputeJointMatrices(humanoid.restOffsets, pose);
    // Turned around, the left shoulder is on -X; its arm raised sideways then points further out along -X.
    const glm::vec3 shoulder = PositionOf(posed, Joint::ShoulderL);
    EXPECT_LT(shoulder.x, 0.0f);
    ExpectNear(PositionOf(posed, Joint::ElbowL), shoulder + glm::vec3(-shape.upperArmLength, 0.0f, 0.0f),
               "elbow");
}

TEST_F(HumanoidMeshTest, HipsOffsetAndRootMoveTheWholeFigure) {
    anim::Pose pose;
    pose.hipsOffset = {0.0f, -0.2f, 0.0f};
    // The root only translates, so its (5, 0, -3) and the hips offset (0, -0.2, 0) simply add up
    // to the shift expected of each joint.
    const glm::mat4 root = glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, -3.0f});
    const JointMatrices moved = ComputeJointMatrices(humanoid.restOffsets, pose, root);
    for (std::size_t j = 0; j < anim::JOINT_COUNT; ++j)
        ExpectNear(glm::vec3(moved[j][3]), glm::vec3(rest[j][3]) + glm::vec3(5.0f, -0.2f, -3.0f),
                   anim::JOINT_NAMES[j].data());
}

// Every root a figure may have (turned, moved, scaled evenly as a child spectator is, or squashed), posed
// arbitrarily: the joints are the chained matrices of their rest offsets and rotations, whichever way
// they are computed; and one joint alone is the same as in the whole set.
TEST_F(HumanoidMeshTest, JointsAreTheChainOfOffsetsAndRotationsUnderAnyRoot) {
    anim::Pose pose;
    // Each joint gets its own angle, 0.1 radians for the first and 0.2 for the second, about its
    // own slanted axis, so mixed-up joints or a swapped multiplication order would show. The axis
    // is normalised because angleAxis needs a unit vector.
    for (std::size_t j = 0; j < anim::JOINT_COUNT; ++j)
        pose.rotations[j] =
            glm::angleAxis(0.1f * float(j + 1), glm::normalize(glm::vec3(1.0f, float(j), 2.0f)));
    pose.hipsOffset = {0.05f, -0.3f, 0.1f};
    const glm::mat4 turned =
        glm::rotate(glm::translate(glm::mat4(1.0f), {3.0f, 1.0f, -7.0f}), 2.0f, {0, 1, 0});
    // The scale is applied first, in the figure's own space, then the turn and the move. The
    // squashed root matters most: uneven scale combined with joint rotations shears, which a
    // rotation with a single scale factor cannot represent.
    const glm::mat4 roots[] = {glm::mat4(1.0f), turned, glm::scale(turned, glm::vec3(0.6f)),
                               glm::scale(turned, {1.0f, 0.5f, 1.0f})};
    for (const glm::mat4& root : roots) {
        JointMatrices expected{};
        // Relies on parents preceding their children in JOINT_PARENTS; otherwise expected[parent]
        // would still be zero when read.
        for (std::size_t j = 0; j < anim::JOINT_COUNT; ++j) {
            const Joint parent = anim::JOINT_PARENTS[j];
            // Joint::Count as a parent means there is none, so the chain starts at the root.
            const glm::mat4& base =
                parent == Joint::Count ? root : expected[static_cast<std::size_t>(parent)];
            // The hips offset enters only at the parentless start of the chain; the joints below
            // inherit it through their parent's matrix.
            const glm::vec3 offset =
                humanoid.restOffsets[j] + (parent == Joint::Count ? pose.hipsOffset : glm::vec3(0));
            // Offset before rotation: a joint's own rotation leaves its position alone and moves
            // only its descendants.
            expected[j] = glm::translate(base, offset) * glm::mat4_cast(pose.rotations[j]);
        }
        const JointMatrices joints = ComputeJointMatrices(humanoid.restOffsets, pose, root);
        for (std::size_t j = 0; j < anim::JOINT_COUNT; ++j)
            for (int c = 0; c < 4; ++c)
                ExpectNear(glm::vec3(joints[j][c]), glm::vec3(expected[j][c]), anim::JOINT_NAMES[j].data());
    }
    // Without a root argument both functions must agree in the figure's own space.
    const JointMatrices model = ComputeJointMatrices(humanoid.restOffsets, pose);
    for (std::size_t j = 0; j < anim::JOINT_COUNT; ++j) {
        const glm::mat4 one = ComputeJointMatrix(humanoid.restOffsets, pose, static_cast<Joint>(j));
        for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(one[c]), glm::vec3(model[j][c]), "one joint");
    }
}

TEST(RacketMesh, IsWellFormedAndHeldForwardInTheRightHandLiftedAsAsked) {
    const HumanoidShape shape;
    RacketShape racketShape;
    racketShape.liftDegrees = 30.0f;
    const RacketMesh racket = MakeRacket(racketShape, shape);
    EXPECT_TRUE(testing::IsWellFormed(racket.frame));
    EXPECT_TRUE(testing::IsWellFormed(racket.strings));
    // Handle, throat and the full height of the head, which is twice its vertical radius.
    const float length = racketShape.handleLength + racketShape.throatLength + 2.0f * racketShape.headRadii.y;
    // The frame's thickness adds one radius, not two, to the length measured from handle end to
    // tip.
    EXPECT_NEAR(testing::BoundsOf(racket.frame).Size().y, length + racketShape.frameRadius, 1e-3f);

    // Uses the same shape the racket was made for, since the grip has to match this hand.
    const HumanoidMesh humanoid = MakeHumanoid(shape);
    const JointMatrices rest = ComputeJointMatrices(humanoid.restOffsets, anim::Pose{});
    // Read from right to left: the grip takes racket space to hand space, and the hand's matrix
    // takes that to the figure's space. The racket has its handle end at the origin and its tip
    // along +Y.
    const glm::mat4 world = rest[static_cast<std::size_t>(Joint::HandR)] * racket.grip;
    const glm::vec3 butt = glm::vec3(world * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec3 tip = glm::vec3(world * glm::vec4(0.0f, length, 0.0f, 1.0f));
    const glm::vec3 palm = PositionOf(rest, Joint::HandR) - glm::vec3(0.0f, shape.handRadius, 0.0f);
    const float lift = glm::radians(racketShape.liftDegrees);
    // A unit vector, so lengths along the racket can be multiplied in directly; for 30 degrees it
    // is about (0, 0.5, 0.87).
    const glm::vec3 forwardAndUp(0.0f, std::sin(lift), std::cos(lift));
    // The palm lies gripInset along the handle, so the end sticks out behind and below it: an
    // inset of 0.1 puts it 0.05 lower and about 0.087 further back. The tip gets the remaining
    // length.
    ExpectNear(butt, palm - forwardAndUp * racketShape.gripInset, "handle end below the palm");
    ExpectNear(tip, palm + forwardAndUp * (length - racketShape.gripInset), "tip ahead and up");
}

}  // namespace
}  // namespace kolibri::render
