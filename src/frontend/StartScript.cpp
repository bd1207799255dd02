/*
 * Links the play button to StartButton by name; the press swaps the starting page for the loading
 * page and runs the bar.
 */
#include "frontend/StartScript.h"

#include "frontend/LoadingScript.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace kolibri {

void StartScript::Start() {
    if (play) play->onClick.push_back({&GetObject(), "StartButton", {}});
}

void StartScript::StartButton() {
    if (loading) loading->SetActive(true);
    if (loadingScript) loadingScript->StartLoading();
    if (startingPage) startingPage->SetActive(false);
}

}  // namespace kolibri
