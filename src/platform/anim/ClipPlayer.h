// Plays one clip on a figure and cross-fades to the next; a finished one-shot can fall back to a default
// clip. Engine-free: the animator decides which clip a trigger or bool means and calls Play.
#pragma once

#include <memory>
#include <optional>

#include "platform/anim/Clip.h"

namespace kolibri::anim {

class ClipPlayer {
  public:
    // Starts clip from its beginning, blending from what is showing now over fadeSeconds (0 cuts at once).
    void Play(std::shared_ptr<const Clip> clip, float fadeSeconds = 0.0f);
    // What a one-shot returns to when it ends, fading over returnFadeSeconds; also played if nothing is
    // playing.
    void SetDefault(std::shared_ptr<const Clip> clip, float returnFadeSeconds);

    void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
    float Speed() const { return speed_; }

    void Update(float dt);
    // Writes the given joints of out, its hips offset and its scale.
    void Evaluate(Pose& out, JointMask joints = ALL_JOINTS) const;

    const Clip* Current() const { return current_.clip.get(); }
    float Time() const { return current_.time; }
    // Weight of the current clip against the one it fades from: 0 right after Play, 1 once the fade is over.
    float FadeWeight() const;
    // A one-shot that reached its end and has no default to return to; it holds its last pose.
    bool IsFinished() const;

  private:
    struct Layer {
        std::shared_ptr<const Clip> clip;
        float time = 0.0f;
    };

    Layer current_;
    // The fade source: the previous clip, still moving, or (when Play interrupts a fade) a snapshot of the
    // blend.
    std::optional<Layer> fromLayer_;
    std::optional<Pose> fromPose_;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;

    std::shared_ptr<const Clip> default_;
    float returnFade_ = 0.0f;
    float speed_ = 1.0f;
};

}  // namespace kolibri::anim
