// Cross-fading clip playback: the new clip's weight rises linearly over the fade, poses blend by slerp.
#include "platform/anim/ClipPlayer.h"

#include <algorithm>

namespace kolibri::anim {

// Plays clips and mixes two sources while one hands over to the next. Play picks the fade source
// and restarts the fade clock, Update advances the layers and drops the source once the fade is
// over, and Evaluate samples the current clip and blends it with the source by FadeWeight. At most
// one of fromLayer_ and fromPose_ is set at a time.
void ClipPlayer::Play(std::shared_ptr<const Clip> clip, float fadeSeconds) {
    const bool fading = fadeSeconds > 0.0f && current_.clip != nullptr;
    if (fading && FadeWeight() < 1.0f) {
        Pose snapshot;
        // Must run before the resets below and before current_ is replaced, because Evaluate reads
        // the old source and the old clip.
        Evaluate(snapshot);
        fromLayer_.reset();
        fromPose_ = snapshot;  // a blend of two clips can't keep moving on its own; freeze it
    } else if (fading) {
        fromLayer_ = current_;
        fromPose_.reset();
    } else {
        fromLayer_.reset();
        fromPose_.reset();
    }
    current_ = Layer{std::move(clip), 0.0f};
    fadeDuration_ = fading ? fadeSeconds : 0.0f;
    fadeElapsed_ = 0.0f;
}

void ClipPlayer::SetDefault(std::shared_ptr<const Clip> clip, float returnFadeSeconds) {
    default_ = std::move(clip);
    returnFade_ = returnFadeSeconds;
    if (!current_.clip) Play(default_);
}

void ClipPlayer::Update(float dt) {
    // Speed scales the fade as well as the clips: at speed 2 a 0.2 fade is over after 0.1 of dt,
    // and at speed 0 it stands still.
    const float step = std::max(dt, 0.0f) * speed_;
    current_.time += step;
    if (fromLayer_) fromLayer_->time += step;
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) {
        fromLayer_.reset();
        fromPose_.reset();
    }
    const Clip* clip = current_.clip.get();
    if (clip && !clip->Loops() && current_.time >= clip->Length() && default_ && clip != default_.get())
        Play(default_, returnFade_);
}

void ClipPlayer::Evaluate(Pose& out, JointMask joints) const {
    if (!current_.clip) {
        out = Pose();
        return;
    }
    current_.clip->Sample(current_.time, out, joints);
    const float weight = FadeWeight();
    if (weight >= 1.0f) return;
    Pose from;
    if (fromPose_)
        from = *fromPose_;
    else if (fromLayer_)
        fromLayer_->clip->Sample(fromLayer_->time, from, joints);
    BlendInto(from, out, weight, joints);
}

float ClipPlayer::FadeWeight() const {
    if ((!fromLayer_ && !fromPose_) || fadeDuration_ <= 0.0f) return 1.0f;
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

bool ClipPlayer::IsFinished() const {
    const Clip* clip = current_.clip.get();
    // A default that is itself a one-shot counts as finished here, since Update doesn't restart
    // it.
    return clip && !clip->Loops() && current_.time >= clip->Length() && (!default_ || clip == default_.get());
}

}  // namespace kolibri::anim
