/*
 * Asks the linked window, unless already open, for the description bearing this button object's
 * exact name.
 */
#include "frontend/ItemDescriptionShow.h"

#include "frontend/ItemDescription.h"
#include "platform/core/Object.h"

namespace kolibri {

void ItemDescriptionShow::PressButton() {
    if (itemDescription && !itemDescription->windowIsActive)
        itemDescription->ShowItemDescription(GetObject().Name());
}

}  // namespace kolibri
