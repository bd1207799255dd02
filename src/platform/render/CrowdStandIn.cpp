// Every piece is the coarsest round shape that still reads as what it stands for: the trunk as the full
// figure has it, the head and hair with fewer facets, limbs as three-sided spindles from joint to joint.
// Head and neck, and forearm and hand, are one piece each; the ears are left off. Each is centred on x = 0 of
// its joint's frame, so one mesh serves both sides.
#include "platform/render/CrowdStandIn.h"

#include <glm/gtc/matrix_transform.hpp>
#include <tuple>
#include <utility>

#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

using anim::HumanoidSlot;
using anim::Joint;

struct Facets {
    int segments;
    int rings;
};
constexpr Facets TRUNK{4, 2};
constexpr Facets HEAD{6, 3};
constexpr Facets SPINDLE{3, 2};
constexpr Facets HAIR{5, 2};
constexpr Facets CAP{6, 2};
constexpr Facets PEAK{4, 2};

MeshData Ellipsoid(glm::vec3 radii, glm::vec3 centre, Facets f) {
    return Transformed(MakeSphere(1.0f, f.segments, f.rings),
                       glm::scale(glm::translate(glm::mat4(1.0f), centre), radii));
}

// A limb hanging from its joint over `length`, its points a radius past both ends.
MeshData Spindle(float radius, float length) {
    return Ellipsoid({radius, 0.5f * length + radius, radius}, {0.0f, -0.5f * length, 0.0f}, SPINDLE);
}

// The top of a sphere around the centre of the head, tilted back so it clears the face.
MeshData Crown(float radius, float polarAngle, float tilt, Facets f) {
    return Transformed(MakeSphereCap(radius, polarAngle, f.segments, f.rings),
                       glm::rotate(glm::mat4(1.0f), -tilt, {1.0f, 0.0f, 0.0f}));
}

}  // namespace

HumanoidMesh MakeCrowdStandIn(glm::vec4 hairColor, const HumanoidShape& s) {
    HumanoidMesh mesh;
    mesh.restOffsets = HumanoidRestOffsets(s);
    const auto add = [&](Joint joint, HumanoidSlot slot, MeshData piece) {
        mesh.parts.push_back({joint, slot, std::move(piece)});
    };
    // The trunk as the full figure has it: three pieces of eight facets give its shape.
    add(Joint::Hips, HumanoidSlot::Shorts, Ellipsoid(s.pelvisRadii, s.pelvisCentre, TRUNK));
    add(Joint::Spine, HumanoidSlot::Shirt, Ellipsoid(s.bellyRadii, s.bellyCentre, TRUNK));
    add(Joint::Chest, HumanoidSlot::Shirt, Ellipsoid(s.chestRadii, s.chestCentre, TRUNK));
    const glm::vec3 headCentre(0.0f, s.headCentre, 0.0f);
    // A little taller than round, so the head sits on the trunk without a neck.
    add(Joint::Head, HumanoidSlot::Skin,
        Ellipsoid({s.headRadius, s.headRadius + 0.5f * s.headLift, s.headRadius},
                  headCentre - glm::vec3(0.0f, 0.5f * s.headLift, 0.0f), HEAD));
    using Arm = std::pair<Joint, Joint>;
    for (const auto& [shoulder, elbow] :
         {Arm{Joint::ShoulderL, Joint::ElbowL}, Arm{Joint::ShoulderR, Joint::ElbowR}}) {
        add(shoulder, HumanoidSlot::Shirt, Spindle(s.sleeveRadius, s.sleeveLength));
        add(shoulder, HumanoidSlot::Skin, Spindle(s.armRadius, s.upperArmLength));
        add(elbow, HumanoidSlot::Skin, Spindle(s.armRadius, s.forearmLength + s.handRadius));
    }
    const float ankleHeight = s.hipsHeight + s.hipOffset.y - s.thighLength - s.shinLength;
    using Leg = std::tuple<Joint, Joint, Joint>;
    for (const auto& [hip, knee, foot] :
         {Leg{Joint::HipL, Joint::KneeL, Joint::FootL}, Leg{Joint::HipR, Joint::KneeR, Joint::FootR}}) {
        add(hip, HumanoidSlot::Shorts, Spindle(s.shortsLegRadius, s.shortsLegLength));
        add(hip, HumanoidSlot::Skin, Spindle(s.thighRadius, s.thighLength));
        add(knee, HumanoidSlot::Skin, Spindle(s.shinRadius, s.shinLength));
        add(foot, HumanoidSlot::Shoes,
            Ellipsoid(0.5f * s.shoeSize, {0.0f, 0.5f * s.shoeSize.y - ankleHeight, s.shoeForward}, TRUNK));
    }
    mesh.details.push_back({Joint::Head, hairColor,
                            Transformed(Crown(s.headRadius + 0.012f, 1.9f, 0.6f, HAIR),
                                        glm::translate(glm::mat4(1.0f), headCentre))});
    return mesh;
}

MeshData MakeCrowdCapStandIn(const HumanoidShape& s) {
    // The crown, and the peak reaching forward over the eyes.
    MeshData cap = Crown(s.headRadius + 0.016f, 1.45f, 0.22f, CAP);
    cap.Append(Ellipsoid({0.115f, 0.02f, 0.105f}, {0.0f, 0.055f, 0.17f}, PEAK));
    return cap;
}

}  // namespace kolibri::render
