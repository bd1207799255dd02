/*
 * Runs at most one value tween per component and passes its values to methods of the same object.
 * ValueTo stores the arguments, restarts the clock and reports the start value at once; Update
 * then advances the clock and reports until the end, where emptying args stops the run.
 */
#include "platform/tween/ValueTween.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void ValueTween::ValueTo(Object& target, const ValueTweenArgs& args) {
    ValueTween* tween = target.GetComponent<ValueTween>();
    if (!tween) tween = &target.AddComponent<ValueTween>();
    tween->args = args;
    tween->clock = Tween{0.0f, args.time, args.easetype, 0.0};
    tween->Call(args.onupdate, args.from);
}

void ValueTween::Update() {
    if (!args) return;
    clock.Advance(GetEngine().GetTime().DeltaTime());
    // Copied because a handler may call ValueTo on this object and replace args during the call.
    const ValueTweenArgs now = *args;
    Call(now.onupdate, clock.Between(now.from, now.to));
    // If onupdate started another tween, this already tests the new clock, so the old oncomplete
    // is not called.
    if (!clock.Finished()) return;
    // Emptied before the call, so a tween started by oncomplete is kept.
    args.reset();
    Call(now.oncomplete, now.to);
}

void ValueTween::Call(const std::string& method, float value) {
    if (method.empty()) return;
    // Straight to the method tables: a value every frame is not a message worth a trace line.
    Object& target = GetObject();
    // Indexing with a fresh size each pass tolerates a handler that adds components.
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        if (const MethodMap::Fn* fn = c.Type().methods.Find(method)) (*fn)(c, MsgArg(value));
    }
}

}  // namespace kolibri
