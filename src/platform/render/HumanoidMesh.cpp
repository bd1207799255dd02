// Builds the humanoid piece by piece. Limbs are capsules that run from a joint to its child and
// overlap both ends by their radius, so bent joints show no gaps. The right side mirrors the left.
#include "platform/render/HumanoidMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

using anim::HumanoidSlot;
using anim::Joint;

// Joint::Count marks "no parent" in the parent table, so callers compare against it before they
// index with a parent.
constexpr std::size_t Index(Joint joint) {
    return static_cast<std::size_t>(joint);
}

// Negates x only. A piece modelled in a left joint's frame lands correctly on the right joint,
// because at rest both frames are aligned with model space.
const glm::mat4 MIRROR_X = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

// Integer arithmetic: 16 segments give 10 rings, 24 give 16. The floor of 2 is the fewest
// MakeSphere accepts.
int RingsFor(int segments) {
    return std::max(2, segments * 2 / 3);
}

// The unit sphere is scaled first and moved second, so `centre` is in plain metres and is not
// stretched by the radii.
MeshData Ellipsoid(glm::vec3 radii, glm::vec3 centre, int segments) {
    const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), centre), radii);
    return Transformed(MakeSphere(1.0f, segments, RingsFor(segments)), place);
}

// A limb hanging down from its joint over `length`, rounded past both ends.
MeshData Limb(float radius, float length, int segments, int capRings) {
    // Zero or less means "choose for me": 16 segments give 4 rings for each rounded end.
    if (capRings <= 0) capRings = std::max(2, segments / 4);
    // MakeCapsule counts the caps in its height and centres the shape on the origin. Adding two
    // radii keeps the straight part at `length`, and moving down by half of it puts the cap
    // centres on the two joints. A sleeve of radius 0.06 and length 0.13 runs from y = 0.06 to y =
    // -0.19.
    return Transformed(MakeCapsule(radius, length + 2.0f * radius, segments, capRings),
                       glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.5f * length, 0.0f)));
}

// A cylinder from `from` to `to`.
MeshData Strut(glm::vec3 from, glm::vec3 to, float radius, int segments) {
    // The two ends must differ: the division by the length below has no answer for a strut of zero
    // length.
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    // The shortest turn that takes the cylinder's own +Y axis onto the strut's direction. The
    // cylinder is centred on its origin, so it is then moved to the midpoint of the ends.
    const glm::quat turn(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), 0.5f * (from + to)) * glm::mat4_cast(turn);
    return Transformed(MakeCylinder(radius, length, segments), place);
}

// Keeps the list at one part per joint and slot by merging later pieces into the part already
// there. It writes through a reference, so the vector must outlive the collector.
class PartCollector {
  public:
    explicit PartCollector(std::vector<HumanoidPart>& parts) : parts_(parts) {}

    void Add(Joint joint, HumanoidSlot slot, const MeshData& mesh, const glm::mat4& place = glm::mat4(1.0f)) {
        for (HumanoidPart& part : parts_) {
            if (part.joint == joint && part.slot == slot) {
                part.mesh.Append(mesh, place);
                return;
            }
        }
        // The first piece for this joint and slot starts the part; it is put in the joint's frame
        // here just as appended pieces are.
        parts_.push_back({joint, slot, Transformed(mesh, place)});
    }

    // The left piece, and its mirror image on the right joint.
    void AddPair(Joint left, Joint right, HumanoidSlot slot, const MeshData& mesh) {
        Add(left, slot, mesh);
        Add(right, slot, mesh, MIRROR_X);
    }

  private:
    std::vector<HumanoidPart>& parts_;
};

}  // namespace

// Each entry is a step from the parent joint, not a height above the ground. With the default
// shape the steps up to the head joint add up to 0.9 + 0.1 + 0.18 + 0.2 + 0.06 = 1.44 m.
JointOffsets HumanoidRestOffsets(const HumanoidShape& s) {
    JointOffsets offsets{};
    const glm::vec3 mirror(-1.0f, 1.0f, 1.0f);
    offsets[Index(Joint::Hips)] = {0.0f, s.hipsHeight, 0.0f};
    offsets[Index(Joint::Spine)] = {0.0f, s.spineLength, 0.0f};
    offsets[Index(Joint::Chest)] = {0.0f, s.chestLength, 0.0f};
    offsets[Index(Joint::Neck)] = {0.0f, s.neckLength, 0.0f};
    offsets[Index(Joint::Head)] = {0.0f, s.headLift, 0.0f};
    offsets[Index(Joint::ShoulderL)] = s.shoulderOffset;
    offsets[Index(Joint::ShoulderR)] = s.shoulderOffset * mirror;
    // Elbows, hands, knees and feet hang straight below their parents with no sideways part, so
    // left and right share one value and need no mirroring.
    offsets[Index(Joint::ElbowL)] = offsets[Index(Joint::ElbowR)] = {0.0f, -s.upperArmLength, 0.0f};
    offsets[Index(Joint::HandL)] = offsets[Index(Joint::HandR)] = {0.0f, -s.forearmLength, 0.0f};
    offsets[Index(Joint::HipL)] = s.hipOffset;
    offsets[Index(Joint::HipR)] = s.hipOffset * mirror;
    offsets[Index(Joint::KneeL)] = offsets[Index(Joint::KneeR)] = {0.0f, -s.thighLength, 0.0f};
    offsets[Index(Joint::FootL)] = offsets[Index(Joint::FootR)] = {0.0f, -s.shinLength, 0.0f};
    return offsets;
}

namespace {

void AddTorsoAndHead(PartCollector& parts, const HumanoidShape& s) {
    const int n = s.segments;
    parts.Add(Joint::Hips, HumanoidSlot::Shorts, Ellipsoid(s.pelvisRadii, s.pelvisCentre, n));
    parts.Add(Joint::Spine, HumanoidSlot::Shirt, Ellipsoid(s.bellyRadii, s.bellyCentre, n));
    parts.Add(Joint::Chest, HumanoidSlot::Shirt, Ellipsoid(s.chestRadii, s.chestCentre, n));
    // In the neck joint's frame the cylinder runs from -headLift up to headCentre, by default from
    // -0.06 to 0.145. The head's lowest point is at 0.06 + 0.145 - 0.17 = 0.035, so the top of the
    // neck ends hidden inside the head.
    const float neckHeight = s.headLift + s.headCentre;
    parts.Add(Joint::Neck, HumanoidSlot::Skin, MakeCylinder(s.neckRadius, neckHeight, n),
              glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * neckHeight - s.headLift, 0.0f}));

    const glm::vec3 centre(0.0f, s.headCentre, 0.0f);
    // The head gets half as many segments again as the other pieces: 24 around and 16 rings for
    // the default 16.
    parts.Add(Joint::Head, HumanoidSlot::Skin, MakeSphere(s.headRadius, n + n / 2, RingsFor(n + n / 2)),
              glm::translate(glm::mat4(1.0f), centre));
    // Ears are centred on the head's surface, so their inner halves are sunk into it. They share
    // joint and slot with the head and merge into its part.
    for (const float side : {1.0f, -1.0f})
        parts.Add(Joint::Head, HumanoidSlot::Skin,
                  Ellipsoid(s.earRadii, centre + glm::vec3(side * s.headRadius, 0.0f, 0.0f), n));
}

void AddLimbs(PartCollector& parts, const HumanoidShape& s) {
    const int n = s.segments;
    // The sleeve shares the shoulder joint with the bare arm below but has its own slot. Its
    // radius must stay larger than the arm's (0.06 against 0.048) or skin would show through; the
    // shorts' legs depend on the same rule against the thighs.
    parts.AddPair(Joint::ShoulderL, Joint::ShoulderR, HumanoidSlot::Shirt,
                  Limb(s.sleeveRadius, s.sleeveLength, n, s.limbCapRings));
    parts.AddPair(Joint::ShoulderL, Joint::ShoulderR, HumanoidSlot::Skin,
                  Limb(s.armRadius, s.upperArmLength, n, s.limbCapRings));
    parts.AddPair(Joint::ElbowL, Joint::ElbowR, HumanoidSlot::Skin,
                  Limb(s.armRadius, s.forearmLength, n, s.limbCapRings));
    // Centred one radius below the joint, so the top of the hand touches it. MakeRacket puts the
    // handle through this same point.
    parts.AddPair(Joint::HandL, Joint::HandR, HumanoidSlot::Skin,
                  Ellipsoid(glm::vec3(s.handRadius), {0.0f, -s.handRadius, 0.0f}, n));

    parts.AddPair(Joint::HipL, Joint::HipR, HumanoidSlot::Shorts,
                  Limb(s.shortsLegRadius, s.shortsLegLength, n, s.limbCapRings));
    parts.AddPair(Joint::HipL, Joint::HipR, HumanoidSlot::Skin,
                  Limb(s.thighRadius, s.thighLength, n, s.limbCapRings));
    parts.AddPair(Joint::KneeL, Joint::KneeR, HumanoidSlot::Skin,
                  Limb(s.shinRadius, s.shinLength, n, s.limbCapRings));
    // The sole rests on the ground at rest: the ankle is this high above it.
    const float ankleHeight = s.hipsHeight + s.hipOffset.y - s.thighLength - s.shinLength;
    // By default the ankle is 0.9 - 0.05 - 0.38 - 0.38 = 0.09 above the ground. The shoe's centre
    // is then at 0.05 - 0.09 = -0.04 from the joint, and its half height of 0.05 brings the sole
    // to -0.09, which is y = 0 in model space.
    const glm::vec3 shoeCentre(0.0f, 0.5f * s.shoeSize.y - ankleHeight, s.shoeForward);
    parts.AddPair(Joint::FootL, Joint::FootR, HumanoidSlot::Shoes,
                  Ellipsoid(0.5f * s.shoeSize, shoeCentre, n));
}

std::vector<HumanoidDetail> Details(const HumanoidShape& s) {
    // Hair, hats and glasses are objects of the figure's outfit that follow the head.
    return {HumanoidDetail{Joint::Head, s.eyeColor, MakeEyes(s)}};
}

}  // namespace

MeshData MakeEyes(const HumanoidShape& s) {
    const glm::vec3 centre(0.0f, s.headCentre, 0.0f);
    MeshData eyes;
    for (const float side : {1.0f, -1.0f}) {
        // Spread and height are slopes against a forward part of 1. Normalizing before multiplying
        // by the head radius keeps the eye's centre exactly on the head's surface: a spread of
        // 0.35 ends up about 0.056 to the side and 0.160 forward.
        const glm::vec3 facing = glm::normalize(glm::vec3(side * s.eyeSpread, s.eyeHeight, 1.0f));
        // Half the segments suffice for so small a piece, but MakeSphere needs at least 3, so the
        // shape needs at least 6.
        eyes.Append(Ellipsoid(s.eyeSize, centre + facing * s.headRadius, s.segments / 2));
    }
    return eyes;
}

HumanoidMesh MakePlainHumanoid(const HumanoidShape& shape) {
    HumanoidMesh mesh;
    mesh.restOffsets = HumanoidRestOffsets(shape);
    // The collector fills mesh.parts in place; nothing has to be copied back before the return.
    PartCollector parts(mesh.parts);
    AddTorsoAndHead(parts, shape);
    AddLimbs(parts, shape);
    return mesh;
}

HumanoidMesh MakeHumanoid(const HumanoidShape& shape) {
    HumanoidMesh mesh = MakePlainHumanoid(shape);
    mesh.details = Details(shape);
    return mesh;
}

RacketMesh MakeRacket(const RacketShape& r, const HumanoidShape& shape) {
    RacketMesh racket;
    // The racket is built along +Y from the butt at the origin. By default the throat ends at 0.32
    // and the head is centred at 0.49.
    const float throatTop = r.handleLength + r.throatLength;
    const glm::vec3 headCentre(0.0f, throatTop + r.headRadii.y, 0.0f);
    racket.frame.Append(MakeCylinder(r.handleRadius, r.handleLength, r.gripSides),
                        glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * r.handleLength, 0.0f}));
    // The throat splits into a V that meets the rim either side of its lowest point.
    const float spread = std::asin(std::min(1.0f, r.throatLength / (r.throatLength + r.headRadii.y)));
    // By default the spread is asin(0.1 / 0.27), about 21.7 degrees either side of straight down,
    // so the struts meet the rim near x = 0.048 and -0.048 at y = 0.332.
    for (const float side : {1.0f, -1.0f}) {
        const float angle = -glm::half_pi<float>() + side * spread;
        const glm::vec3 onRim =
            headCentre + glm::vec3(r.headRadii.x * std::cos(angle), r.headRadii.y * std::sin(angle), 0);
        // A quarter of the segments goes round each thin tube, here and in the rim. The builders
        // need at least 3 sides, so a racket needs at least 12 segments.
        racket.frame.Append(Strut({0.0f, r.handleLength, 0.0f}, onRim, r.frameRadius, r.segments / 4));
    }
    racket.frame.Append(MakeRing(r.headRadii, r.frameRadius, r.segments, r.segments / 4),
                        glm::translate(glm::mat4(1.0f), headCentre));

    // A disc faces +Z only, so the bed is added twice, the second time turned half a circle about
    // Y to face -Z.
    const MeshData bed = MakeDisc(r.headRadii, r.segments);
    racket.strings.Append(bed, glm::translate(glm::mat4(1.0f), headCentre));
    racket.strings.Append(
        bed, glm::rotate(glm::translate(glm::mat4(1.0f), headCentre), glm::pi<float>(), {0.0f, 1.0f, 0.0f}));

    // Racket +Y points forward and up by the lift, its face looks sideways (+Z to the figure's left).
    const float lift = glm::radians(r.liftDegrees);
    // The columns are where racket X, Y and Z go in the hand's frame. With no lift X goes to +Y, Y
    // to +Z and Z to +X, a pure rotation without mirroring. The last column moves the origin to
    // the centre of the hand.
    const glm::mat4 basis(glm::vec4(0.0f, std::cos(lift), -std::sin(lift), 0.0f),
                          glm::vec4(0.0f, std::sin(lift), std::cos(lift), 0.0f),
                          glm::vec4(1.0f, 0.0f, 0.0f, 0.0f), glm::vec4(0.0f, -shape.handRadius, 0.0f, 1.0f));
    // The inset applies first, in racket space: the point 0.05 up the handle lands in the centre
    // of the hand and the butt sticks out behind it.
    racket.grip = basis * glm::translate(glm::mat4(1.0f), {0.0f, -r.gripInset, 0.0f});
    return racket;
}

namespace {
// A root that only turns, moves and scales evenly (every figure's), as a rotation, a scale and a place.
struct Similarity {
    glm::quat rotation;
    float scale;
    glm::vec3 place;
};

std::optional<Similarity> AsSimilarity(const glm::mat4& root) {
    const glm::mat3 basis(root);
    const float scale = glm::length(basis[0]);
    constexpr float TOLERANCE = 1e-4f;
    if (scale <= 0.0f) return std::nullopt;
    // Dot products of the axes grow with the square of the scale, so the tolerance does too: at
    // scale 2 they are compared with 4, give or take 0.0004.
    const float tolerance = TOLERANCE * scale * scale;
    // The axes must be equally long and square to each other. The determinant also rules out
    // mirrored roots, which no quaternion can express.
    if (std::abs(glm::dot(basis[1], basis[1]) - scale * scale) > tolerance ||
        std::abs(glm::dot(basis[2], basis[2]) - scale * scale) > tolerance ||
        std::abs(glm::dot(basis[0], basis[1])) > tolerance ||
        std::abs(glm::dot(basis[0], basis[2])) > tolerance ||
        std::abs(glm::dot(basis[1], basis[2])) > tolerance || glm::determinant(basis) <= 0.0f)
        return std::nullopt;
    return Similarity{glm::quat_cast(basis / scale), scale, glm::vec3(root[3])};
}
}  // namespace

JointMatrices ComputeJointMatrices(const JointOffsets& restOffsets, const anim::Pose& pose,
                                   const glm::mat4& root) {
    JointMatrices world{};
    const std::optional<Similarity> similar = AsSimilarity(root);
    // Uneven, sheared, mirrored or flattened roots cannot be held as a quaternion and one scale,
    // so here full matrices are chained.
    if (!similar) {
        for (std::size_t i = 0; i < anim::JOINT_COUNT; ++i) {
            const Joint parent = anim::JOINT_PARENTS[i];
            const glm::mat4& base = parent == Joint::Count ? root : world[Index(parent)];
            const glm::vec3 offset =
                parent == Joint::Count ? restOffsets[i] + pose.hipsOffset : restOffsets[i];
            world[i] = glm::translate(base, offset) * glm::mat4_cast(pose.rotations[i]);
        }
        return world;
    }
    // Joints are rigid and the root is a similarity: each joint's turn and place in the world are chained as
    // a quaternion and a point, and made a matrix once; far cheaper than chaining matrices for every one of
    // hundreds of figures.
    std::array<glm::quat, anim::JOINT_COUNT> rotation{};
    std::array<glm::vec3, anim::JOINT_COUNT> place{};
    for (std::size_t i = 0; i < anim::JOINT_COUNT; ++i) {
        const Joint parent = anim::JOINT_PARENTS[i];
        // Parents come before their children in joint order, so the parent is already done.
        const bool isRoot = parent == Joint::Count;
        const glm::quat& base = isRoot ? similar->rotation : rotation[Index(parent)];
        const glm::vec3& from = isRoot ? similar->place : place[Index(parent)];
        const glm::vec3 offset = isRoot ? restOffsets[i] + pose.hipsOffset : restOffsets[i];
        // The offset is in the parent's frame, so the parent's rotation turns it. The quaternions
        // carry no scale, so each offset is scaled here by the root's factor, once.
        place[i] = from + base * (offset * similar->scale);
        rotation[i] = base * pose.rotations[i];
        // The scale goes back into the axes so that a mesh on this joint is sized like the root.
        const glm::mat3 basis = glm::mat3_cast(rotation[i]) * similar->scale;
        world[i] = glm::mat4(glm::vec4(basis[0], 0.0f), glm::vec4(basis[1], 0.0f), glm::vec4(basis[2], 0.0f),
                             glm::vec4(place[i], 1.0f));
    }
    return world;
}

}  // namespace kolibri::render

namespace kolibri::render {

glm::mat4 ComputeJointMatrix(const JointOffsets& restOffsets, const anim::Pose& pose, Joint joint) {
    // The path is collected from the joint up to the root and then read backwards, since each
    // placement needs its parent's first. Joint::Count yields an empty path and the identity
    // matrix.
    std::array<Joint, anim::JOINT_COUNT> chain{};
    std::size_t depth = 0;
    for (Joint j = joint; j != Joint::Count; j = anim::JOINT_PARENTS[Index(j)]) chain[depth++] = j;
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 place(0.0f);
    while (depth > 0) {
        const Joint j = chain[--depth];
        const glm::vec3 offset =
            j == Joint::Hips ? restOffsets[Index(j)] + pose.hipsOffset : restOffsets[Index(j)];
        // The place must be advanced before the joint's own rotation is added, because a joint
        // turns what hangs below it, not itself. A shoulder turned -90 degrees about X carries the
        // elbow's offset (0, -0.27, 0) to (0, 0, 0.27), straight ahead.
        place += rotation * offset;
        rotation = rotation * pose[j];
    }
    glm::mat4 m = glm::mat4_cast(rotation);
    m[3] = glm::vec4(place, 1.0f);
    return m;
}

}  // namespace kolibri::render
