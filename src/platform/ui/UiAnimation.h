// Plays the UI animations of the Animator beside it: its controller name picks "UI animations/<name>.json",
// and each trigger or bool the game sets plays the matching entry. On the canvas the pose moves, scales,
// turns and fades the element; on a scene object only the scale applies (rings and arrows in the world).
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/UiAnimationSet.h"
#include "platform/ui/UiPose.h"
#include "platform/ui/UiTweenRunner.h"

namespace kolibri {

class UiAnimation : public Component {
  public:
    std::string controller;     // "" takes the Animator's controller
    std::string initial;        // an entry of "on" applied at once on waking; "" keeps the controller's own
    std::string onEnable;       // an entry of "on" played each time the element is shown; "" plays none
    bool unscaledTime = false;  // keeps moving while the game is paused (also set by the controller file)

    template <class F>
    void Fields(F& f) {
        f("controller", controller);
        f("initial", initial);
        f("onEnable", onEnable);
        f("unscaledTime", unscaledTime);
    }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Plays an entry by trigger name; false when the controller has none.
    bool Play(const std::string& trigger);
    const UiPose& Pose() const { return pose; }
    bool OnCanvas() const { return onCanvas; }

  private:
    void OnParameter(const std::string& name, const Animator::Value& value);
    void StartEntry(const UiAnimationEntry& entry);
    void ApplyText(const std::string& text);
    void ApplyToScene();

    std::shared_ptr<const UiAnimationSet> set;
    Animator* animator = nullptr;
    UiTweenRunner runner;
    UiPose pose;
    glm::vec3 baseScale{1.0f};
    bool onCanvas = false;
};

}  // namespace kolibri
