/*
 * Finds descriptions by object name and shows one at a time, with windowIsActive as the lock that
 * CloseWindow releases.
 */
#include "frontend/ItemDescription.h"

#include "frontend/Show.h"
#include "platform/core/Engine.h"

namespace kolibri {

void ItemDescription::ShowItemDescription(std::string itemSelected) {
    for (const auto& item : objectList) {
        if (!item || item->Name() != itemSelected) continue;
        GetEngine().Log(item->Name() + " ");
        // Tested inside the loop, so of two entries with the same name only the first is shown.
        if (windowIsActive) continue;
        Show(itemDescriptionWindow, true);
        Show(item, true);
        windowIsActive = true;
    }
}

void ItemDescription::CloseWindow() {
    for (const auto& item : objectList) Show(item, false);
    windowIsActive = false;
    Show(itemDescriptionWindow, false);
}

}  // namespace kolibri
