// Keeps an object on one joint of the figure it belongs to: hats, hair and glasses ride the head, a skirt
// the hips, the racket the hand. The object is a child of the figure (the object with the animator); each
// frame after the figure's animation has stepped it takes the joint's place in the figure, moved by the
// offset. Anything parented under it is carried along. While nothing draws the frames, a follower that the
// game reads (the racket, where it breaks) keeps only the figure's playback and takes its place when asked.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/anim/ClipPlayer.h"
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
    // Brings the object to where the last frame left it; only frames that nothing draws leave it behind. A
    // reader of its place in such a frame calls this first.
    void Place();

  private:
    void PlaceFor(const anim::Pose& pose);

    std::optional<anim::Joint> followed;
    anim::JointMask chain = 0;  // the joints that place the followed one
    Ref<Animator> figure;
    render::JointOffsets rest{};
    glm::mat4 offsetMatrix{1.0f};
    // What the figure played at the last late update that nothing drew, and whether it is still to be placed.
    std::optional<anim::ClipPlayer> held;
    bool unplaced = false;
};

}  // namespace kolibri
