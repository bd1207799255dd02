/*
 * Hides the shared backdrop, if one is set, and then the component's own object.
 */
#include "frontend/CloseButton.h"

#include "platform/core/Object.h"

namespace kolibri {

void CloseButton::Close() {
    if (Panel) Panel->SetActive(false);
    GetObject().SetActive(false);
}

}  // namespace kolibri
