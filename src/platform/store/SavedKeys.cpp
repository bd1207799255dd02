// Names of the saved keys that carry a number: the number goes in plain decimal, no leading zeros.
#include "platform/store/SavedKeys.h"

#include <stdexcept>

namespace kolibri {

ComposedIntKey UnlockedKey(int shopIndex) {
    if (shopIndex < 0) {
        throw std::out_of_range("shop index " + std::to_string(shopIndex) + " is negative");
    }
    return {"Unlocked" + std::to_string(shopIndex)};
}

ComposedIntKey OpponentSlotKey(int slot) {
    if (slot < OPPONENT_SLOT_FIRST || slot > OPPONENT_SLOT_LAST) {
        throw std::out_of_range("bracket slot " + std::to_string(slot) + " has no opponent");
    }
    return {"Opponent " + std::to_string(slot)};
}

}  // namespace kolibri
