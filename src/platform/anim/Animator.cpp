/*
 * Keeps an object's animation parameters and turns their changes into clip playback and listener
 * calls. A setter stores the value, traces it when tracing is on, then calls Notify, which tells
 * the clip controller first and the listeners after it. LateUpdate advances the clips once per
 * step and marks the cached pose stale; the pose is computed only when something asks for it. An
 * object whose controller has no clip file keeps working for parameters and listeners, while its
 * pose queries return null or false.
 */
#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void Animator::Awake() {
    LoadClips();
}

void Animator::SetController(const std::string& name) {
    controller = name;
    clips.reset();
    poseStale = true;
    LoadClips();
    GetScene().UpdatersChanged();  // whether undrawn frames step it depends on its clips
}

void Animator::LoadClips() {
    if (controller.empty()) return;
    Resources& resources = GetEngine().GetResources();
    // Looked up once per controller, so a crowd of figures asks the file system nothing.
    auto data = resources.Cached<anim::ClipControllerData>(
        "clip controller " + controller, [&]() -> std::shared_ptr<const anim::ClipControllerData> {
            const auto file = resources.Root() / "animations" / "controllers" / (controller + ".json");
            if (!std::filesystem::exists(file)) return nullptr;  // UI and effect controllers have no clips
            const auto library = [&](const std::filesystem::path& clips) {
                return resources.Cached<anim::ClipLibrary>("clip library " + clips.string(), [&] {
                    return std::make_shared<const anim::ClipLibrary>(anim::ClipLibrary::FromFile(clips));
                });
            };
            return std::make_shared<const anim::ClipControllerData>(
                anim::ClipControllerData::FromFile(file, resources.Root(), library));
        });
    if (!data) return;
    clips = std::make_unique<anim::ClipController>(std::move(data));
    baseScale = GetTransform().LocalScale();
    // With clips present, LateUpdateOnlyWhenDrawn can change its answer from true to false, so the
    // scene must ask again.
    GetScene().UpdatersChanged();
}

void Animator::LateUpdate() {
    if (!clips) return;
    // Passed on every step because speed is a public field that can change without a call; the
    // player treats a negative speed as 0.
    clips->SetSpeed(speed);
    clips->Update(static_cast<float>(GetEngine().GetTime().DeltaTime()));
    poseStale = true;
    if (!clips->ScalesObject()) return;
    // Multiplies the remembered scale, not the current one, so factors don't pile up: base 2 with
    // a clip scale of 0.5 gives 1 on every frame. The empty mask evaluates no joints, yet still
    // refreshes the scale because the pose was just marked stale.
    GetTransform().SetLocalScale(baseScale * CurrentPose(0)->scale);
}

bool Animator::EvaluatePose(anim::Pose& out) const {
    const anim::Pose* now = CurrentPose(anim::ALL_JOINTS);
    if (!now) return false;
    out = *now;
    return true;
}

// Adds only the joints not yet evaluated since the last change. Asking for the head's chain (bits
// 0 to 4) and then for the whole figure leaves bits 5 to 16 for the second call.
const anim::Pose* Animator::CurrentPose(anim::JointMask joints) const {
    if (!clips) return nullptr;
    if (poseStale) evaluated = 0;
    const anim::JointMask missing = joints & ~evaluated;
    // A stale pose is evaluated even for an empty mask, since its hips offset and scale are out of
    // date too.
    if (poseStale || missing != 0) {
        clips->Evaluate(pose, missing);
        evaluated |= missing;
        poseStale = false;
    }
    return &pose;
}

std::string Animator::CurrentClip() const {
    const anim::Clip* clip = clips ? clips->Current() : nullptr;
    return clip ? clip->Name() : std::string();
}

void Animator::Notify(const std::string& name, const Value& value) {
    if (clips) {
        // The parameter may start another clip, so a pose read by a listener below must be
        // evaluated anew.
        poseStale = true;
        if (std::holds_alternative<std::monostate>(value)) clips->OnTrigger(name);
        if (const bool* b = std::get_if<bool>(&value)) clips->OnBool(name, *b);
        if (const int* i = std::get_if<int>(&value)) clips->OnInteger(name, *i);
        if (const float* f = std::get_if<float>(&value)) clips->OnFloat(name, *f);
    }
    for (auto& l : listeners) l(name, value);
}

// Unlike the value setters, this notifies on every call, even while the trigger is still pending;
// two sets before a consume still yield one true.
void Animator::SetTrigger(const std::string& name) {
    *triggers.FindOrAdd(name, true).first = true;
    if (GetEngine().GetTrace().Enabled())
        GetEngine().GetTrace().Write("trigger", {{"obj", GetObject().Path()}, {"name", name}});
    Notify(name, std::monostate{});
}

// Clears the pending flag without notifying anyone, so a clip the trigger already started plays
// on.
void Animator::ResetTrigger(const std::string& name) {
    *triggers.FindOrAdd(name, false).first = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    bool* pending = triggers.Find(name);
    if (!pending || !*pending) return false;
    *pending = false;
    return true;
}

bool Animator::TriggerPending(std::string_view name) const {
    const bool* pending = triggers.Find(name);
    return pending && *pending;
}

void Animator::SetBool(const std::string& name, bool value) {
    auto [it, added] = bools.FindOrAdd(name, value);
    // A first set is announced even when it equals the getter's default of false; after that, only
    // real changes are. The new value is stored before Notify, because a listener that adds a bool
    // can move the table's entries and leave this pointer dangling.
    if (!added && *it == value) return;
    *it = value;
    if (GetEngine().GetTrace().Enabled())
        GetEngine().GetTrace().Write("bool", {{"obj", GetObject().Path()}, {"name", name}, {"value", value}});
    Notify(name, value);
}

bool Animator::GetBool(std::string_view name) const {
    const bool* value = bools.Find(name);
    return value && *value;
}

void Animator::SetInteger(const std::string& name, int value) {
    auto [it, added] = ints.FindOrAdd(name, value);
    if (!added && *it == value) return;
    *it = value;
    if (GetEngine().GetTrace().Enabled())
        GetEngine().GetTrace().Write("int", {{"obj", GetObject().Path()}, {"name", name}, {"value", value}});
    Notify(name, value);
}

int Animator::GetInteger(std::string_view name) const {
    const int* value = ints.Find(name);
    return value ? *value : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    auto [it, added] = floats.FindOrAdd(name, value);
    // The comparison is exact, so even a tiny difference counts as a change and notifies.
    if (!added && *it == value) return;
    *it = value;
    if (GetEngine().GetTrace().Enabled())
        GetEngine().GetTrace().Write("float",
                                     {{"obj", GetObject().Path()}, {"name", name}, {"value", value}});
    Notify(name, value);
}

float Animator::GetFloat(std::string_view name) const {
    const float* value = floats.Find(name);
    return value ? *value : 0.0f;
}

}  // namespace kolibri
