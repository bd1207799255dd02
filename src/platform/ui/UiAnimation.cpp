/*
 * Turns Animator triggers and bools into UI tweens on the object. Awake loads the controller's
 * set, remembers the starting scale and subscribes to the animator; a matching parameter change
 * then starts an entry on the runner. LateUpdate advances the runner, which works on the shared
 * pose, and applies the result: text goes to the Label, and scale to the transform when off the
 * canvas. Without a loaded set no entry can start.
 */
#include "platform/ui/UiAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/data/DataError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace kolibri {

namespace {
// The search starts at the object itself and climbs to the root; a root named "Canvas" counts even
// without the component.
bool IsOnCanvas(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        if (o->GetComponent<Canvas>() || (!o->Parent() && o->Name() == "Canvas")) return true;
    return false;
}
}  // namespace

void UiAnimation::Awake() {
    animator = GetObject().GetComponent<Animator>();
    const std::string name = !controller.empty() ? controller
                             : animator          ? animator->controller
                                                 : std::string();
    onCanvas = IsOnCanvas(GetObject());
    // Taken before any pose is applied: ApplyToScene multiplies this by the pose's scale, so
    // scales do not build up from frame to frame.
    baseScale = GetTransform().LocalScale();
    if (name.empty()) {
        GetEngine().Log("UiAnimation on '" + GetObject().Path() +
                        "': no controller and no Animator to take it from");
        return;
    }
    set = UiAnimationSet::Load(GetEngine().GetResources(), name);
    if (!set) {
        GetEngine().Log("UiAnimation on '" + GetObject().Path() + "': no UI animation '" +
                        UiAnimationSet::ResourcePath(name) + "'");
        return;
    }
    unscaledTime = unscaledTime || set->UnscaledTime();
    // Subscribed only once the set is loaded, because OnParameter dereferences it for bools
    // without a check.
    if (animator)
        animator->AddListener([this](const std::string& n, const Animator::Value& v) { OnParameter(n, v); });

    const UiAnimationEntry* first = initial.empty() ? set->Initial() : set->Trigger(initial);
    // A named entry that is absent is a data error, while a controller without an initial entry of
    // its own is fine.
    if (!initial.empty() && !first)
        throw DataError({"", "object '" + GetObject().Path() + "'", "UiAnimation.initial"},
                        "controller '" + name + "' has no entry '" + initial + "'");
    if (first) {
        if (auto text = runner.Jump(*first, pose)) ApplyText(*text);
        ApplyToScene();
    }
}

void UiAnimation::OnEnable() {
    if (onEnable.empty() || !set) return;
    if (!Play(onEnable))
        throw DataError({"", "object '" + GetObject().Path() + "'", "UiAnimation.onEnable"},
                        "controller has no entry '" + onEnable + "'");
    // The element is drawn this frame, before its first LateUpdate: it starts from where the entry starts.
    if (auto text = runner.Advance(0.0, pose).text) ApplyText(*text);
    ApplyToScene();
}

void UiAnimation::OnParameter(const std::string& name, const Animator::Value& value) {
    // A parameter without a value is a trigger, consumed only when an entry was played for it.
    // Values that are neither triggers nor bools are ignored.
    if (std::holds_alternative<std::monostate>(value)) {
        if (Play(name) && animator) animator->ConsumeTrigger(name);
    } else if (const bool* b = std::get_if<bool>(&value)) {
        if (const UiAnimationEntry* entry = set->Bool(name, *b)) StartEntry(*entry);
    }
}

bool UiAnimation::Play(const std::string& trigger) {
    const UiAnimationEntry* entry = set ? set->Trigger(trigger) : nullptr;
    if (!entry) return false;
    StartEntry(*entry);
    return true;
}

void UiAnimation::StartEntry(const UiAnimationEntry& entry) {
    runner.Play(entry);
    if (entry.activate) GetObject().SetActive(true);
}

void UiAnimation::LateUpdate() {
    if (runner.Idle()) return;
    const Time& time = GetEngine().GetTime();
    const double speed = animator ? animator->speed : 1.0f;
    // The animator's speed scales either clock: at speed 2 a frame of 0.016 s advances the tweens
    // by 0.032 s.
    const UiTweenRunner::Step step =
        runner.Advance((unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()) * speed, pose);
    if (step.text) ApplyText(*step.text);
    ApplyToScene();
    // Comes last, so the final text and scale are in place before the object is switched off.
    if (step.deactivate) GetObject().SetActive(false);
}

void UiAnimation::ApplyText(const std::string& text) {
    // Animation frames are presentation, not game events: the label changes without a trace line.
    if (auto* label = GetObject().GetComponent<Label>()) label->text = text;
}

void UiAnimation::ApplyToScene() {
    if (!onCanvas) GetTransform().SetLocalScale(baseScale * pose.scale);
}

}  // namespace kolibri
