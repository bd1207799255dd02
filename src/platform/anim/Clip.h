// A keyframed animation of the humanoid: per-joint rotation keys and hips offset keys, looping or one-shot.
// Sampling slerps between neighbouring keys; joints without keys stay at their rest rotation.
#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/anim/HumanoidRig.h"

namespace kolibri::anim {

struct RotationKey {
    float time;
    glm::quat rotation;
};

struct OffsetKey {
    float time;
    glm::vec3 offset;
};

// How a value moves between two keys: at constant rate, or easing out of one key and into the next.
enum class Ease { Linear, Smooth };

using JointKeys = std::array<std::vector<RotationKey>, JOINT_COUNT>;

class Clip {
  public:
    // Keys must be sorted by time and lie within [0, length]; ClipLibrary checks that for data from files.
    Clip(std::string name, float length, bool loop, Ease ease, JointKeys joints, std::vector<OffsetKey> hips,
         std::vector<OffsetKey> scale = {});

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loops() const { return loop_; }
    // The clip animates its object's own scale as well.
    bool Scales() const { return !scale_.empty(); }

    // Writes the given joints of pose (the others are left as they are), its hips offset and its scale.
    // Looping clips wrap t (and interpolate from the last key round to the first); one-shots hold their
    // first and last keys outside [0, length].
    void Sample(float t, Pose& pose, JointMask joints = ALL_JOINTS) const;

  private:
    float LocalTime(float t) const;
    glm::vec3 SampleVector(const std::vector<OffsetKey>& keys, float local, glm::vec3 none) const;

    std::string name_;
    float length_;
    bool loop_;
    Ease ease_;
    JointKeys joints_;
    std::vector<OffsetKey> hips_;
    std::vector<OffsetKey> scale_;
};

// Rotation from Euler angles in degrees as written in clip files: about x first, then y, then z (q = qz * qy
// * qx).
glm::quat EulerDegrees(const glm::vec3& degrees);

// a at weight 0, b at weight 1: slerp per joint, lerp of the hips offset.
Pose BlendPoses(const Pose& a, const Pose& b, float weight);
// The same blend written over b, for the given joints only.
void BlendInto(const Pose& a, Pose& b, float weight, JointMask joints);

}  // namespace kolibri::anim
