// The jointed humanoid shared by the mesh builder and the animation clips: joint names, parents, pose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

namespace kolibri::anim {

enum class Joint : std::size_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    ShoulderL,
    ElbowL,
    HandL,
    ShoulderR,
    ElbowR,
    HandR,
    HipL,
    KneeL,
    FootL,
    HipR,
    KneeR,
    FootR,
    Count
};

inline constexpr std::size_t JOINT_COUNT = static_cast<std::size_t>(Joint::Count);

inline constexpr std::array<std::string_view, JOINT_COUNT> JOINT_NAMES = {
    "Hips",   "Spine", "Chest", "Neck",  "Head",  "ShoulderL", "ElbowL", "HandL", "ShoulderR",
    "ElbowR", "HandR", "HipL",  "KneeL", "FootL", "HipR",      "KneeR",  "FootR",
};

// Parent of each joint; Hips is the root.
inline constexpr std::array<Joint, JOINT_COUNT> JOINT_PARENTS = {
    Joint::Count,     Joint::Hips,   Joint::Spine, Joint::Chest,     Joint::Neck,   Joint::Chest,
    Joint::ShoulderL, Joint::ElbowL, Joint::Chest, Joint::ShoulderR, Joint::ElbowR, Joint::Hips,
    Joint::HipL,      Joint::KneeL,  Joint::Hips,  Joint::HipR,      Joint::KneeR,
};

// A set of joints, one bit each: the part of a pose a reader needs.
using JointMask = std::uint32_t;
inline constexpr JointMask ALL_JOINTS = (JointMask{1} << JOINT_COUNT) - 1;

constexpr bool HasJoint(JointMask joints, std::size_t index) {
    return (joints >> index & 1u) != 0;
}

// The joint and every joint above it up to the hips: all that places it in the figure.
constexpr JointMask JointChain(Joint joint) {
    JointMask chain = 0;
    for (Joint j = joint; j != Joint::Count; j = JOINT_PARENTS[static_cast<std::size_t>(j)])
        chain |= JointMask{1} << static_cast<std::size_t>(j);
    return chain;
}

inline std::optional<Joint> JointByName(std::string_view name) {
    for (std::size_t i = 0; i < JOINT_COUNT; ++i)
        if (JOINT_NAMES[i] == name) return static_cast<Joint>(i);
    return std::nullopt;
}

// Local joint rotations relative to the rest pose, plus an offset of the hips (bobbing, crouching).
struct Pose {
    std::array<glm::quat, JOINT_COUNT> rotations;
    glm::vec3 hipsOffset{0.0f};
    // Scale of the animated object itself, for clips that squash or grow it (a blink); 1 for figures.
    glm::vec3 scale{1.0f};
    Pose() { rotations.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
    glm::quat& operator[](Joint j) { return rotations[static_cast<std::size_t>(j)]; }
    const glm::quat& operator[](Joint j) const { return rotations[static_cast<std::size_t>(j)]; }
};

// Material slots of the humanoid renderer: what each body part is dressed in.
enum class HumanoidSlot : int { Skin = 0, Shirt = 1, Shorts = 2, Shoes = 3 };
inline constexpr int HUMANOID_SLOT_COUNT = 4;

}  // namespace kolibri::anim
