// Transform: local and world placement along a parent chain, reparenting that keeps the world placement,
// and LookAt.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

namespace {
// Builds small object trees in the fixture's scene and compares the placement each transform
// reports with numbers worked out by hand. Make creates an object under an optional parent and
// writes its local placement; the tests then change the world placement, the parent or the look
// direction and read the result back. Positions and directions are compared component by
// component, rotations by the dot product of two quaternions. The near comparisons share the
// tolerance below.
constexpr float TOLERANCE = 1e-4f;

// The defaults describe an identity placement, so an empty {} puts an object exactly on its
// parent, or at the world origin when it has none.
struct Placement {
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    float scale = 1.0f;
};

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}
}  // namespace

class Transforms : public EngineFixture {
  protected:
    // The object is created under its parent first and the setters write local values, so p is
    // relative to the parent and not to the world.
    Transform& Make(const std::string& name, const Placement& p, Transform* parent = nullptr) {
        Object& o = TheScene().CreateObject(name, parent ? &parent->GetObject() : nullptr);
        Transform& t = o.GetTransform();
        t.SetLocalPosition(p.position);
        t.SetLocalRotation(Yaw(p.yawDegrees));
        t.SetLocalScale(glm::vec3(p.scale));
        return t;
    }
};

struct ChainCase {
    const char* name;
    std::vector<Placement> chain;  // root first; the last one is checked
    glm::vec3 worldPosition;
    glm::vec3 worldForward;
};

class TransformChain : public Transforms, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TransformChain, WorldPlacementComposesTheParentsAndConvertsBack) {
    const ChainCase& c = GetParam();
    Transform* t = nullptr;
    // The pointer starts null, which makes Link0 a root; each later link takes the previous one as
    // its parent. After the loop t is the deepest link, the one the case describes. ThreeLevels,
    // for example, starts at (10, 0, 0), reaches (15, 0, 0), and then (1, 0, 0) is doubled and
    // turned to (0, 0, -2), giving (15, 0, -2).
    for (std::size_t i = 0; i < c.chain.size(); ++i) t = &Make("Link" + std::to_string(i), c.chain[i], t);
    ExpectNear(t->Position(), c.worldPosition, "world position");
    ExpectNear(t->Forward(), c.worldForward, "world forward");
    ExpectNear(t->TransformPoint(glm::vec3(0.0f)), c.worldPosition, "origin to world");
    // RootOnly has no parent, so the way back from world to parent space is checked for the longer
    // chains alone.
    if (Transform* parent = t->Parent())
        ExpectNear(parent->InverseTransformPoint(c.worldPosition), c.chain.back().position,
                   "world to parent");

    const glm::vec3 moved = c.worldPosition + glm::vec3(0.5f, -1.0f, 2.0f);
    // The setter takes a world position, so under a turned or scaled parent it has to work back to
    // a different local one.
    t->SetPosition(moved);
    ExpectNear(t->Position(), moved, "after setting the world position");
    const glm::quat turned = Yaw(-30.0f);
    t->SetRotation(turned);
    // q and -q are the same rotation, so the sign of the dot product is dropped. A tolerance of
    // 1e-4 here corresponds to an angle of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(t->Rotation(), turned)), 1.0f, TOLERANCE)
        << "after setting the world rotation";
}

// Yaw by +90 degrees turns +x into -z and +z into +x.
INSTANTIATE_TEST_SUITE_P(
    Chains, TransformChain,
    ::testing::Values(
        ChainCase{"RootOnly", {{{1, 2, 3}, 90, 1}}, {1, 2, 3}, {1, 0, 0}},
        ChainCase{"TranslatedParent", {{{1, 2, 3}, 0, 1}, {{1, 0, 0}, 0, 1}}, {2, 2, 3}, {0, 0, 1}},
        ChainCase{"TurnedParent", {{{1, 2, 3}, 90, 1}, {{1, 0, 0}, 0, 1}}, {1, 2, 2}, {1, 0, 0}},
        ChainCase{"ScaledParent", {{{0, 0, 0}, 0, 2}, {{1, 1, 0}, 0, 1}}, {2, 2, 0}, {0, 0, 1}},
        ChainCase{"ThreeLevels",
                  {{{10, 0, 0}, 90, 1}, {{0, 0, 5}, 0, 2}, {{1, 0, 0}, 90, 1}},
                  {15, 0, -2},
                  {0, 0, -1}}),
    CaseName());

TEST_F(Transforms, ReparentingKeepsTheWorldPositionAndRotationByDefault) {
    Transform& shelf = Make("Shelf", {{1, 1, 1}, 90, 2});
    Transform& box = Make("Box", {{5, 0, 0}, 30, 1});
    // Keeping the world placement means new local values: the offset (4, -1, -1) from the shelf,
    // turned back by 90 degrees and halved, is (0.5, -0.5, 2).
    box.SetParent(&shelf);
    ExpectNear(box.Position(), {5, 0, 0}, "world position under the new parent");
    EXPECT_NEAR(std::abs(glm::dot(box.Rotation(), Yaw(30))), 1.0f, TOLERANCE);
    EXPECT_EQ(box.GetObject().Path(), "Shelf/Box");
    ASSERT_EQ(shelf.Children().size(), 1u);

    box.SetParent(nullptr);
    ExpectNear(box.Position(), {5, 0, 0}, "world position back at the root");
    // Without a parent both spaces coincide, so this fails if values relative to the shelf are
    // left behind.
    ExpectNear(box.LocalPosition(), {5, 0, 0}, "local is world at the root");
    EXPECT_TRUE(shelf.Children().empty());
}

TEST_F(Transforms, ReparentingWithoutKeepingTheWorldKeepsTheLocalPlacement) {
    Transform& shelf = Make("Shelf", {{1, 1, 1}, 90, 1});
    Transform& box = Make("Box", {{5, 0, 0}, 0, 1});
    // With false the local (5, 0, 0) stays as it is and is now read in the shelf's space: yaw 90
    // turns it into (0, 0, -5), and adding (1, 1, 1) gives (1, 1, -4).
    box.SetParent(&shelf, false);
    ExpectNear(box.LocalPosition(), {5, 0, 0}, "local position");
    ExpectNear(box.Position(), {1, 1, -4}, "world position moved with the parent");
}

TEST_F(Transforms, ReparentingUnderAScaledParentKeepsTheWorldSize) {
    Transform& giant = Make("Giant", {{0, 0, 0}, 0, 2});
    Transform& box = Make("Box", {{3, 0, 0}, 0, 1});
    box.SetParent(&giant);
    // Subtracting the position leaves only rotation and scale. The parent doubles lengths, so the
    // box's own scale has to become 0.5 for the result to stay 1.
    EXPECT_NEAR(glm::length(box.TransformPoint({1, 0, 0}) - box.Position()), 1.0f, TOLERANCE)
        << "a unit along the box's own axis is still one metre in the world";
}

namespace {

struct LookCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 target;
    bool underTurnedParent;
};

class TransformLookAt : public Transforms, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TransformLookAt, PointsForwardAtTheTargetWithoutRollOrNaN) {
    const LookCase& c = GetParam();
    Transform* parent = c.underTurnedParent ? &Make("Parent", {{1, 0, 0}, 90, 1}) : nullptr;
    Transform& eye = Make("Eye", {}, parent);
    // The eye is placed by world position after parenting, so from and target share one space even
    // under the turned parent.
    eye.SetPosition(c.from);
    eye.LookAt(c.target);

    const glm::vec3 forward = eye.Forward();
    // A vertical direction is parallel to the up axis, where a cross product of the two is zero
    // and normalizing it yields NaN. The test stops here in that case, before the comparisons
    // below.
    ASSERT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.y) && std::isfinite(forward.z));
    ExpectNear(forward, glm::normalize(c.target - c.from), "forward");
    const glm::vec3 toTarget = c.target - c.from;
    // Roll has no clear meaning when looking along the up axis, so StraightUp and StraightDown,
    // with |y| = 1, skip these checks. UpAndAside, with y about 0.53, still gets them.
    if (std::abs(glm::normalize(toTarget).y) < 0.99f) {
        EXPECT_NEAR((eye.Rotation() * glm::vec3(1, 0, 0)).y, 0.0f, TOLERANCE) << "no roll";
        EXPECT_GT((eye.Rotation() * glm::vec3(0, 1, 0)).y, 0.0f) << "up stays up";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TransformLookAt,
                         ::testing::Values(LookCase{"AheadAlongZ", {0, 0, 0}, {0, 0, 5}, false},
                                           LookCase{"ToTheSide", {0, 0, 0}, {3, 0, 0}, false},
                                           LookCase{"Behind", {1, 1, 1}, {-2, 1, -2}, false},
                                           LookCase{"UpAndAside", {0, 0, 0}, {1, 2, 3}, false},
                                           LookCase{"StraightUp", {0, 0, 0}, {0, 5, 0}, false},
                                           LookCase{"StraightDown", {0, 2, 0}, {0, -5, 0}, false},
                                           LookCase{"FromUnderATurnedParent", {2, 0, 2}, {-1, 1, 6}, true}),
                         CaseName());

}  // namespace

TEST_F(Transforms, LookingAtItsOwnPositionLeavesTheRotationAlone) {
    Transform& eye = Make("Eye", {{1, 2, 3}, 45, 1});
    // The target gives no direction at all, and normalizing a zero vector would give NaN, so the
    // old yaw of 45 degrees must survive.
    eye.LookAt({1, 2, 3});
    EXPECT_NEAR(std::abs(glm::dot(eye.Rotation(), Yaw(45))), 1.0f, TOLERANCE);
}

}  // namespace kolibri::test
