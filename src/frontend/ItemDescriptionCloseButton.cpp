/*
 * Passes the press on to the linked item window, if any.
 */
#include "frontend/ItemDescriptionCloseButton.h"

#include "frontend/ItemDescription.h"

namespace kolibri {

void ItemDescriptionCloseButton::Close() {
    if (itemDescription) itemDescription->CloseWindow();
}

}  // namespace kolibri
