// Key lookup and interpolation for clips; the same segment search serves rotations and hips offsets.
#include "platform/anim/Clip.h"

#include <algorithm>
#include <cmath>

namespace kolibri::anim {
namespace {

// Two key indices and how far to go from the first to the second; equal indices with weight 0 hold
// a single key.
struct Segment {
    std::size_t from = 0;
    std::size_t to = 0;
    float weight = 0.0f;
};

// Needs at least one key, since size() - 1 would wrap round on an empty list, and keys sorted by
// time for the binary search. The callers deal with lists of no key or one key before they come
// here.
template <class Key>
Segment FindSegment(const std::vector<Key>& keys, float t, float length, bool loop) {
    const std::size_t last = keys.size() - 1;
    // Finds the first key strictly later than t. A t exactly on a key therefore starts that key's
    // segment at weight 0, and the divisor below is above zero because keys[i - 1].time <= t <
    // keys[i].time.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    if (next != keys.begin() && next != keys.end()) {
        const auto i = static_cast<std::size_t>(next - keys.begin());
        return {i - 1, i, (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time)};
    }
    if (!loop || last == 0) return next == keys.begin() ? Segment{0, 0, 0.0f} : Segment{last, last, 0.0f};
    // Between the last key and the first one of the next cycle.
    const float span = keys.front().time + length - keys[last].time;
    // Before the first key, t belongs to the stretch begun in the previous cycle, hence the added
    // length. With length 2 and keys at 0.5 and 1.5 the span is 1; t = 1.75 gives weight 0.25 and
    // t = 0.25 gives 0.75.
    const float since = next == keys.begin() ? t + length - keys[last].time : t - keys[last].time;
    // The span is 0 when keys sit at both 0 and length, which the test keeps out of the division.
    return {last, 0, span > 0.0f ? since / span : 0.0f};
}

// Keys a few degrees apart (breathing, swaying) are blended linearly and renormalised: the same to a
// thousandth of a degree, and no trigonometry for the hundreds of spectators that sway every frame.
constexpr float NEAR_KEYS_COS = 0.9995f;

glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float w) {
    const float cos = glm::dot(a, b);
    if (std::abs(cos) < NEAR_KEYS_COS) return glm::slerp(a, b, w);
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative makes the linear blend take the short way.
    const glm::quat to = cos < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - w) + to * w);
}

// The smooth curve is flat at both keys: 0.25 becomes 0.15625, 0.5 stays 0.5.
float Shape(float w, Ease ease) {
    return ease == Ease::Smooth ? w * w * (3.0f - 2.0f * w) : w;
}

}  // namespace

glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    return qz * qy * qx;
}

Pose BlendPoses(const Pose& a, const Pose& b, float weight) {
    Pose out = b;
    BlendInto(a, out, weight, ALL_JOINTS);
    return out;
}

// Joints outside the mask keep b's rotation, but hips offset and scale are blended whatever the
// mask. Splitting one blend into two calls with different masks would therefore blend those two
// twice.
void BlendInto(const Pose& a, Pose& b, float weight, JointMask joints) {
    for (std::size_t j = 0; j < JOINT_COUNT; ++j)
        if (HasJoint(joints, j)) b.rotations[j] = Interpolate(a.rotations[j], b.rotations[j], weight);
    b.hipsOffset = glm::mix(a.hipsOffset, b.hipsOffset, weight);
    b.scale = glm::mix(a.scale, b.scale, weight);
}

Clip::Clip(std::string name, float length, bool loop, Ease ease, JointKeys joints,
           std::vector<OffsetKey> hips, std::vector<OffsetKey> scale)
    : name_(std::move(name)),
      length_(length),
      loop_(loop),
      ease_(ease),
      joints_(std::move(joints)),
      hips_(std::move(hips)),
      scale_(std::move(scale)) {}

float Clip::LocalTime(float t) const {
    if (!loop_) return std::clamp(t, 0.0f, length_);
    // fmod keeps the sign of t, so with length 2 a time of -0.5 stays -0.5 and the next line lifts
    // it to 1.5. A looping clip needs a length above 0 here.
    const float wrapped = std::fmod(t, length_);
    return wrapped < 0.0f ? wrapped + length_ : wrapped;
}

void Clip::Sample(float t, Pose& pose, JointMask joints) const {
    const float local = LocalTime(t);
    for (std::size_t j = 0; j < JOINT_COUNT; ++j) {
        if (!HasJoint(joints, j)) continue;
        const auto& keys = joints_[j];
        if (keys.empty()) {
            // Written out rather than skipped, because pose may still hold a rotation from another
            // clip or an earlier sample.
            pose.rotations[j] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        // A joint held in one place all clip long (a seated figure's legs) needs no search.
        if (keys.size() == 1) {
            pose.rotations[j] = keys.front().rotation;
            continue;
        }
        const Segment s = FindSegment(keys, local, length_, loop_);
        pose.rotations[j] = Interpolate(keys[s.from].rotation, keys[s.to].rotation, Shape(s.weight, ease_));
    }
    // Both are written whatever the joint mask; without keys they fall back to no offset and a
    // scale of 1.
    pose.hipsOffset = SampleVector(hips_, local, glm::vec3(0.0f));
    pose.scale = SampleVector(scale_, local, glm::vec3(1.0f));
}

glm::vec3 Clip::SampleVector(const std::vector<OffsetKey>& keys, float local, glm::vec3 none) const {
    if (keys.empty()) return none;
    if (keys.size() == 1) return keys.front().offset;
    const Segment s = FindSegment(keys, local, length_, loop_);
    return glm::mix(keys[s.from].offset, keys[s.to].offset, Shape(s.weight, ease_));
}

}  // namespace kolibri::anim
