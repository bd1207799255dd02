// Animation controller parameters: triggers, bools, integers, floats and playback speed. Every change is
// traced; what plays in response (clips on figures, tweens on UI) listens through OnParameter.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/anim/ClipController.h"
#include "platform/anim/ParameterTable.h"
#include "platform/core/Component.h"

namespace kolibri {

class Animator : public Component {
  public:
    std::string controller;  // which clip set or UI animation set drives this object
    float speed = 1.0f;
    // The clips only show (the crowd's figures): they stand still while nothing draws the frames.
    bool onlyWhenDrawn = false;

    template <class F>
    void Fields(F& f) {
        f("controller", controller);
        f("speed", speed);
        f("onlyWhenDrawn", onlyWhenDrawn);
    }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // True once per set: a listener or clip consumes it.
    bool ConsumeTrigger(std::string_view name);
    bool TriggerPending(std::string_view name) const;

    void SetBool(const std::string& name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(std::string_view name) const;
    void SetSpeed(float s) { speed = s; }
    // Hands the object another clip set (a shop mannequin's idle); it starts at that set's default clip.
    void SetController(const std::string& name);

    void Awake() override;
    void LateUpdate() override;
    // Without clips (a UI or effect controller) there is nothing to step, drawn or not.
    bool LateUpdateOnlyWhenDrawn() const override { return onlyWhenDrawn || !clips; }
    // The figure's pose from its clips; false for animators without clips.
    bool EvaluatePose(anim::Pose& out) const;
    // The figure's pose, exact for at least the given joints (and its hips offset and scale); null for
    // animators without clips. Each joint is evaluated at most once per change of the clips (a frame step
    // or a new clip), however many readers ask: a joint follower needs only its joint's chain, the
    // renderer the whole figure, and a figure nobody draws costs only what its followers read.
    const anim::Pose* CurrentPose(anim::JointMask joints) const;
    bool HasClips() const { return clips != nullptr; }
    // What the clips play now, to evaluate later as it is now; null for animators without clips.
    const anim::ClipPlayer* Playback() const { return clips ? &clips->Player() : nullptr; }
    // The name of the clip playing now; empty for animators without clips.
    std::string CurrentClip() const;

    using Value = std::variant<std::monostate, bool, int, float>;  // monostate: a trigger
    using Listener = std::function<void(const std::string& name, const Value& value)>;
    void AddListener(Listener l) { listeners.push_back(std::move(l)); }

  private:
    void LoadClips();
    void Notify(const std::string& name, const Value& value);

    anim::ParameterTable<bool> bools;
    anim::ParameterTable<int> ints;
    anim::ParameterTable<float> floats;
    anim::ParameterTable<bool> triggers;
    std::vector<Listener> listeners;
    std::unique_ptr<anim::ClipController> clips;
    mutable anim::Pose pose;
    mutable anim::JointMask evaluated = 0;  // the joints of pose that are up to date
    mutable bool poseStale = true;
    glm::vec3 baseScale{1.0f};  // the object's own scale, which clips that scale it multiply
};

}  // namespace kolibri
