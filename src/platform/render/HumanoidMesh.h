// The procedural jointed humanoid: a friendly, rounded figure built from ellipsoids and capsules,
// each piece fixed to a joint of the shared rig and dressed by one of four material slots.
// Model space: feet on y = 0, facing +Z, the figure's left on +X. At rest the arms hang down and
// every joint frame is aligned with model space, so a pose is just rotations about those axes.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/anim/HumanoidRig.h"
#include "platform/render/MeshData.h"

namespace kolibri::render {

// Proportions in metres. Sides are given for the left and mirrored to the right.
struct HumanoidShape {
    float hipsHeight = 0.9f;
    float spineLength = 0.1f;
    float chestLength = 0.18f;
    float neckLength = 0.2f;  // chest joint to the base of the neck
    float headLift = 0.06f;   // base of the neck to the head joint
    float headRadius = 0.17f;
    float headCentre = 0.145f;  // head joint to the centre of the head
    glm::vec3 earRadii{0.021f, 0.035f, 0.028f};
    float neckRadius = 0.05f;
    glm::vec3 pelvisRadii{0.17f, 0.12f, 0.125f};
    glm::vec3 pelvisCentre{0.0f, -0.03f, 0.0f};  // from the hips joint
    glm::vec3 bellyRadii{0.165f, 0.15f, 0.12f};
    glm::vec3 bellyCentre{0.0f, 0.02f, 0.0f};  // from the spine joint
    glm::vec3 chestRadii{0.19f, 0.2f, 0.13f};
    glm::vec3 chestCentre{0.0f, 0.05f, 0.0f};      // from the chest joint
    glm::vec3 shoulderOffset{0.21f, 0.15f, 0.0f};  // from the chest joint
    float upperArmLength = 0.27f;
    float forearmLength = 0.25f;
    float armRadius = 0.048f;
    float sleeveLength = 0.13f;
    float sleeveRadius = 0.06f;
    float handRadius = 0.058f;
    glm::vec3 hipOffset{0.095f, -0.05f, 0.0f};  // from the hips joint
    float thighLength = 0.38f;
    float shinLength = 0.38f;
    float thighRadius = 0.068f;
    float shinRadius = 0.052f;
    float shortsLegLength = 0.2f;
    float shortsLegRadius = 0.085f;
    glm::vec3 shoeSize{0.13f, 0.1f, 0.27f};
    float shoeForward = 0.04f;  // how far the shoe reaches ahead of the ankle
    float eyeSpread = 0.35f;    // sideways share of the head's front where the eyes sit
    float eyeHeight = -0.02f;   // up or down share of the head's front where the eyes sit
    glm::vec3 eyeSize{0.024f, 0.034f, 0.014f};
    glm::vec4 eyeColor{0.12f, 0.1f, 0.14f, 1.0f};
    int segments = 16;     // smoothness of every round piece
    int limbCapRings = 0;  // rings of a limb's rounded ends; 0 takes a quarter of the segments (at least 2)
};

struct RacketShape {
    float handleLength = 0.22f;
    float handleRadius = 0.016f;
    float throatLength = 0.1f;
    glm::vec2 headRadii{0.13f, 0.17f};  // of the frame's centre line, across and along the racket
    float frameRadius = 0.011f;
    float gripInset = 0.05f;   // handle length left below the hand
    float liftDegrees = 0.0f;  // square to the forearm and pointing forward, its head lifted by this much
    int gripSides = 8;         // the handle is a prism, as real grips are
    int segments = 32;
};

struct HumanoidPart {
    anim::Joint joint;
    anim::HumanoidSlot slot;
    MeshData mesh;  // in the joint's frame
};

// Pieces with a fixed colour that outfits do not change (eyes, hair).
struct HumanoidDetail {
    anim::Joint joint;
    glm::vec4 color;
    MeshData mesh;
};

using JointOffsets = std::array<glm::vec3, anim::JOINT_COUNT>;
using JointMatrices = std::array<glm::mat4, anim::JOINT_COUNT>;

struct HumanoidMesh {
    JointOffsets restOffsets{};       // from the parent joint; the hips' from the model origin
    std::vector<HumanoidPart> parts;  // one per joint and slot
    std::vector<HumanoidDetail> details;
};

struct RacketMesh {
    MeshData frame;        // handle, throat and rim; origin at the butt of the handle, pointing +Y
    MeshData strings;      // both faces of the string bed, facing +-Z
    glm::mat4 grip{1.0f};  // racket space to the right hand's joint frame
};

HumanoidMesh MakeHumanoid(const HumanoidShape& shape = {});
// A body without its fixed details (eyes), for figures whose eyes are objects of their own.
HumanoidMesh MakePlainHumanoid(const HumanoidShape& shape = {});
// Where each joint sits relative to its parent at rest; the hips' from the model origin.
JointOffsets HumanoidRestOffsets(const HumanoidShape& shape = {});
RacketMesh MakeRacket(const RacketShape& racket = {}, const HumanoidShape& shape = {});

// Both eyes, in the head joint's frame.
MeshData MakeEyes(const HumanoidShape& shape = {});

// World matrix of every joint: `root` places the model, the pose rotates joints about their rest
// positions and shifts the hips.
JointMatrices ComputeJointMatrices(const JointOffsets& restOffsets, const anim::Pose& pose,
                                   const glm::mat4& root = glm::mat4(1.0f));
// One joint's matrix in model space, walking only the joints above it.
glm::mat4 ComputeJointMatrix(const JointOffsets& restOffsets, const anim::Pose& pose, anim::Joint joint);

}  // namespace kolibri::render
