/*
 * Advances the bar from a routine, one step per frame, and swaps the loading page for the theme
 * selection on the step that reaches FULL.
 */
#include "frontend/LoadingScript.h"

#include <algorithm>

#include "frontend/DecimalText.h"
#include "frontend/StartScript.h"
#include "platform/core/Object.h"
#include "platform/data/DataError.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace kolibri {

void LoadingScript::Awake() {
    // A bar that cannot reach the end would load for ever.
    if (loadingProgress && std::max(loadingProgress->minValue, loadingProgress->maxValue) < FULL)
        throw DataError({"", "object '" + GetObject().Path() + "'", "LoadingScript.loadingProgress"},
                        "the slider at '" + loadingProgress.Path() + "' must reach " + ShortestDecimal(FULL));
}

void LoadingScript::Start() {
    loadValue = 0.0f;
}

void LoadingScript::StartLoading() {
    // Two live routines would both add to loadValue and double the speed.
    StopRoutine(loadingRoutine);
    loadingRoutine = StartRoutine(Loading());
}

Routine LoadingScript::Loading() {
    // The slider's value decides when to stop, while loadValue does the counting, so a restart
    // from empty must reset both, as Menus::BackButton does.
    while (loadingProgress && loadingProgress->value < FULL) {
        loadValue += STEP;
        loadingProgress->SetValue(loadValue);
        if (loadText) loadText->SetText(ShortestDecimal(loadValue));
        // Exact comparison works because multiples of 0.5 have no rounding error: 200 steps from 0
        // give exactly 100.
        if (loadingProgress->value == FULL && startScript) {
            if (startScript->DemoSelect) startScript->DemoSelect->SetActive(true);
            if (startScript->loading) startScript->loading->SetActive(false);
        }
        co_await NextFrame();
    }
}

}  // namespace kolibri
