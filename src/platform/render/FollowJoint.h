// Keeps an object on one joint of the figure it belongs to: hats, hair and glasses ride the head, a skirt
// the hips, the racket the hand. The object is a child of the figure (the object with the animator); each
// frame after the figure's animation has stepped it takes the joint's place in the figure, moved by the
// offset. Anything parented under it is carried along.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/anim/HumanoidRig.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/HumanoidMesh.h"

namespace kolibri {

class Animator;

class FollowJoint : public Component {
  public:
    std::string joint = "Head";
    glm::vec3 offset{0.0f};          // in the joint's frame
    glm::vec3 offsetRotation{0.0f};  // Euler degrees, in the joint's frame
    // What it carries is only seen (hair, hats, a skirt): it stays put while nothing draws the frames.
    bool onlyWhenDrawn = false;

    template <class F>
    void Fields(F& f) {
        f("joint", joint);
        f("offset", offset);
        f("offsetRotation", offsetRotation);
        f("onlyWhenDrawn", onlyWhenDrawn);
    }

    void Awake() override;
    void LateUpdate() override;
    bool LateUpdateOnlyWhenDrawn() const override;

    // Moves the object onto its joint for the figure's current pose; false when it has no figure to follow.
    bool Follow();

  private:
    std::optional<anim::Joint> followed;
    anim::JointMask chain = 0;  // the joints that place the followed one
    Ref<Animator> figure;
    render::JointOffsets rest{};
    glm::mat4 offsetMatrix{1.0f};
};

}  // namespace kolibri
