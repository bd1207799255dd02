#include "progression/Cup.h"

#include "platform/core/Engine.h"
#include "progression/SavedKeys.h"

namespace kolibri {

void Cup::Awake() {
    if (cups.empty()) {
        GetEngine().Log(NO_CUPS_WARNING);
        return;
    }
    for (auto& cup : cups)
        if (cup) cup->SetActive(false);
    const int count = static_cast<int>(cups.size());
    // A negative count from a damaged store still lands on a cup.
    const int index = ((Read(GetEngine().Store(), KEY_TOURNAMENT) % count) + count) % count;
    if (auto& shown = cups[static_cast<std::size_t>(index)]) shown->SetActive(true);
}

}  // namespace kolibri
