// Tweens one value on an object and reports it by method name: every frame to "onupdate" with the current
// value, once to "oncomplete" at the end. A new tween on the same object takes over from a running one,
// which then never completes. Runs on scaled game time.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace kolibri {

class Object;

struct ValueTweenArgs {
    float from = 0.0f;
    float to = 1.0f;
    float time = 1.0f;
    std::string onupdate;
    std::string oncomplete;
    Ease easetype = Ease::OutQuad;  // the facility's default
};

class ValueTween : public Component {
  public:
    template <class F>
    void Fields(F&) {}

    // Starts a tween on `target`, adding the component there when it has none.
    static void ValueTo(Object& target, const ValueTweenArgs& args);

    bool Running() const { return args.has_value(); }
    void Update() override;

  private:
    void Call(const std::string& method, float value);

    std::optional<ValueTweenArgs> args;
    Tween clock;
};

}  // namespace kolibri
