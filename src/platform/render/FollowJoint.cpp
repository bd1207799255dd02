#include "platform/render/FollowJoint.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void FollowJoint::Awake() {
    followed = anim::JointByName(joint);
    if (!followed) {
        GetEngine().Log("FollowJoint on " + GetObject().Path() + ": no joint '" + joint + "'");
        return;
    }
    Object* parent = GetObject().Parent();
    chain = anim::JointChain(*followed);
    figure = parent ? parent->GetComponent<Animator>() : nullptr;  // gone with its object
    rest = render::HumanoidRestOffsets();
    const glm::vec3 r = glm::radians(offsetRotation);
    const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    offsetMatrix = glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(turn);
    Follow();  // in place from the start, not only from the first frame
}

bool FollowJoint::LateUpdateOnlyWhenDrawn() const {
    // A figure that stands still while nothing draws it stands still with what it wears.
    const Object* parent = GetObject().Parent();
    const Animator* wearer = parent ? parent->GetComponent<Animator>() : nullptr;
    return onlyWhenDrawn || (wearer && wearer->onlyWhenDrawn);
}

void FollowJoint::LateUpdate() {
    if (!followed || !figure) return;
    if (GetEngine().Drawn()) {
        Follow();
        return;
    }
    // Nobody sees this frame: a copy of the playback costs a tenth of working out the joint's place.
    if (const anim::ClipPlayer* playback = figure->Playback())
        held = *playback;
    else
        held.reset();
    unplaced = true;
}

void FollowJoint::Place() {
    if (!unplaced) return;
    anim::Pose pose;  // at rest, for an animator without clips
    if (held) held->Evaluate(pose, chain);
    PlaceFor(pose);
}

bool FollowJoint::Follow() {
    if (!followed || !figure) return false;
    // An animator without clips holds the figure at rest.
    static const anim::Pose AT_REST;
    const anim::Pose* now = figure->CurrentPose(chain);
    PlaceFor(now ? *now : AT_REST);
    return true;
}

void FollowJoint::PlaceFor(const anim::Pose& pose) {
    unplaced = false;
    const glm::mat4 m = render::ComputeJointMatrix(rest, pose, *followed) * offsetMatrix;
    Transform& t = GetTransform();
    t.SetLocalPosition(glm::vec3(m[3]));
    t.SetLocalRotation(glm::quat_cast(glm::mat3(m)));
}

}  // namespace kolibri
