/*
 * Raises and lowers the overlay by giving ValueTween the names of the methods to call, which must
 * match those registered in Methods.
 */
#include "ads/AdUI.h"

#include "platform/core/Object.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/Image.h"

namespace Vantor {

void AdUI::Show() {
    if (GetObject().ActiveSelf()) return;
    GetObject().SetActive(true);
    if (loader) loader->SetActive(false);
    kolibri::ValueTween::ValueTo(GetObject(), {1.0f, 0.0f, FADE_SECONDS, "updateColor", "setShow"});
}

void AdUI::Hide() {
    if (!GetObject().ActiveSelf()) return;
    if (loader) loader->SetActive(false);
    kolibri::ValueTween::ValueTo(GetObject(), {0.0f, 1.0f, FADE_SECONDS, "updateColor", "setHide"});
}

void AdUI::updateColor(float val) {
    if (bk) bk->SetColor({0.0f, 0.0f, 0.0f, 1.0f - val});
}

void AdUI::setShow() {
    if (loader) loader->SetActive(true);
}

void AdUI::setHide() {
    // Deactivation waits for the fade's end, so until then Hide can run again and Show returns
    // early.
    GetObject().SetActive(false);
}

}  // namespace Vantor
