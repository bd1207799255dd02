// The far spectator: the full crowd figure's outfit on the same joints, its colours where the full figure
// has them, in far fewer triangles.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/render/AccessoryMeshes.h"
#include "platform/render/CrowdStandIn.h"
#include "platform/render/MeshTestUtil.h"

namespace kolibri::render {
namespace {

using anim::HumanoidSlot;
using anim::Joint;

const glm::vec4 HAIR{0.2f, 0.1f, 0.05f, 1.0f};
// How far a coarse piece may reach past or fall short of the rounded one it stands for.
constexpr float REACH = 0.03f;

// Details count too, since the hair is a detail and not a part.
std::size_t Triangles(const HumanoidMesh& mesh) {
    std::size_t count = 0;
    for (const HumanoidPart& part : mesh.parts) count += part.mesh.TriangleCount();
    for (const HumanoidDetail& detail : mesh.details) count += detail.mesh.TriangleCount();
    return count;
}

// At rest, what each slot covers (the details as one more).
std::map<int, testing::Bounds> SlotBounds(const HumanoidMesh& mesh) {
    // An empty pose on the mesh's own rest offsets puts the joints where the figure stands
    // unanimated.
    const JointMatrices rest = ComputeJointMatrices(mesh.restOffsets, anim::Pose{});
    std::map<int, testing::Bounds> slots;
    const auto add = [&](int slot, const MeshData& piece, Joint joint) {
        // Adding two opposite corners of a piece's box is enough to grow the slot's box around it.
        // Pieces spanning 0 to 1 and 2 to 3 on an axis give 0 to 3; the gap is not recorded.
        const testing::Bounds b = testing::BoundsOf(piece, rest[static_cast<std::size_t>(joint)]);
        slots[slot].Add(b.min);
        slots[slot].Add(b.max);
    };
    for (const HumanoidPart& part : mesh.parts) add(static_cast<int>(part.slot), part.mesh, part.joint);
    for (const HumanoidDetail& detail : mesh.details)
        add(anim::HUMANOID_SLOT_COUNT, detail.mesh, detail.joint);
    return slots;
}

// Both ends are checked on each axis, so a piece may be neither too big nor too small: a full
// figure's edge at 0.50 accepts 0.47 to 0.53.
void ExpectAlike(const testing::Bounds& standIn, const testing::Bounds& full, const std::string& what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(standIn.min[axis], full.min[axis], REACH) << what << ", axis " << axis;
        EXPECT_NEAR(standIn.max[axis], full.max[axis], REACH) << what << ", axis " << axis;
    }
}

TEST(CrowdStandIn, DressesTheFullFiguresJointsAndSlotsWithSoundPieces) {
    const HumanoidMesh full = MakeCrowdHumanoid(HAIR);
    const HumanoidMesh standIn = MakeCrowdStandIn(HAIR);
    std::set<std::pair<Joint, HumanoidSlot>> dressed;
    for (const HumanoidPart& part : full.parts) dressed.insert({part.joint, part.slot});
    std::set<HumanoidSlot> slots;
    for (const HumanoidPart& part : standIn.parts) {
        const std::string_view joint = anim::JOINT_NAMES[static_cast<std::size_t>(part.joint)];
        EXPECT_TRUE(testing::IsWellFormed(part.mesh)) << joint;
        EXPECT_TRUE(testing::IsClosed(part.mesh)) << joint;
        // The same joint and slot: the outfit's colours and the clip's motion carry over.
        EXPECT_TRUE(dressed.contains({part.joint, part.slot})) << joint;
        slots.insert(part.slot);
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(anim::HUMANOID_SLOT_COUNT));
    ASSERT_EQ(standIn.details.size(), 1u);
    EXPECT_EQ(standIn.details[0].joint, Joint::Head);
    EXPECT_EQ(standIn.details[0].color, HAIR);
    EXPECT_TRUE(testing::IsWellFormed(standIn.details[0].mesh));
    EXPECT_EQ(standIn.restOffsets, full.restOffsets);
}

TEST(CrowdStandIn, CoversWhatEachSlotCoversOnTheFullFigureInUnderHalfTheTriangles) {
    const HumanoidMesh full = MakeCrowdHumanoid(HAIR);
    const HumanoidMesh standIn = MakeCrowdStandIn(HAIR);
    const auto fullSlots = SlotBounds(full);
    const auto standInSlots = SlotBounds(standIn);
    ASSERT_EQ(standInSlots.size(), fullSlots.size());
    for (const auto& [slot, bounds] : fullSlots)
        ExpectAlike(standInSlots.at(slot), bounds, "slot " + std::to_string(slot));
    // Doubling the small count avoids rounding from an integer division: 50 triangles pass against
    // 101 but not against 100.
    EXPECT_LT(Triangles(standIn) * 2, Triangles(full));
}

TEST(CrowdStandIn, CapSitsWhereTheSpectatorsCapDoes) {
    MeshData fullCap;
    // The mesh is copied out of the list. If no entry has this name, fullCap stays empty and the
    // assertion below stops the test.
    for (const auto& [name, mesh] : MakeAccessoryMeshes())
        if (name == "crowd cap") fullCap = mesh;
    ASSERT_FALSE(fullCap.Empty());
    const MeshData cap = MakeCrowdCapStandIn();
    EXPECT_TRUE(testing::IsWellFormed(cap));
    // No joint matrix is given, so both caps are compared in their own mesh space and must share
    // the same origin.
    ExpectAlike(testing::BoundsOf(cap), testing::BoundsOf(fullCap), "cap");
    EXPECT_LT(cap.TriangleCount() * 2, fullCap.TriangleCount());
}

}  // namespace
}  // namespace kolibri::render
