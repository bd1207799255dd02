// Plays UI animation entries on a pose: tweens run side by side, each from wherever its value is when it
// begins unless it names a start. A new entry takes over the properties it animates; within an entry a
// later tween takes a property over from an earlier one when it begins. Engine-free, so it is easy to test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiAnimationSet.h"
#include "platform/ui/UiPose.h"

namespace kolibri {

class UiTweenRunner {
  public:
    struct Step {
        std::optional<std::string> text;  // a text tween showed a new key
        bool deactivate = false;          // an entry that asked for it has ended
    };

    void Play(const UiAnimationEntry& entry);
    // Puts the pose where the entry would end, at once; returns the last text key, if any.
    std::optional<std::string> Jump(const UiAnimationEntry& entry, UiPose& pose);
    Step Advance(double dt, UiPose& pose);
    bool Idle() const { return running.empty() && !deactivateIn; }

  private:
    struct Running {
        UiTweenDesc desc;
        glm::vec2 from{0.0f};
        bool begun = false;
        bool superseded = false;  // a later tween of the entry took the property over
        int lastKey = -1;
    };
    void Begin(std::size_t index, const UiPose& pose);

    std::vector<Running> running;
    std::optional<double> deactivateIn;
};

}  // namespace kolibri
