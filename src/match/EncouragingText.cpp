/*
 * ShowText picks the band holding the fill amount and Show displays it for the set duration.
 */
#include "match/EncouragingText.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace kolibri {

void EncouragingText::ShowText(float fillAmount) {
    const TextState* chosen = nullptr;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bool last = i + 1 == states.size();
        // A band excludes its own min and includes the next one's: with mins 0, 0.5 and 0.8, a
        // fill of 0.5 picks the first, 0.9 the last, and 0 none.
        if (states[i].min < fillAmount && (last || states[i + 1].min >= fillAmount)) chosen = &states[i];
    }
    if (chosen) StartRoutine(Show(*chosen));
}

Routine EncouragingText::Show(TextState state) {
    if (label) {
        label->color = state.color;
        if (!state.texts.empty())
            label->SetText(state.texts[static_cast<std::size_t>(
                GetEngine().GetRandom().Range(0, static_cast<int>(state.texts.size())))]);
    }
    if (anim) anim->SetBool("Show", true);
    co_await Wait(duration);
    if (anim) anim->SetBool("Show", false);
}

}  // namespace kolibri
