// Stores values under generational BodyIds: lookups with a removed (stale) id miss even after the slot is
// reused. Freed slots are reused last-in first-out, so the same calls always hand out the same ids.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/BodyId.h"

namespace kolibri::physics {

template <typename T>
class SlotMap {
  public:
    BodyId Insert(T value) {
        std::uint32_t index;
        if (freeSlots_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        }
        Slot& slot = slots_[index];
        slot.generation = NextGeneration(slot.generation);
        slot.value.emplace(std::move(value));
        return BodyId{index, slot.generation};
    }

    // Hands the value back so the caller decides when it dies; empty for a stale id.
    std::optional<T> Erase(BodyId id) {
        Slot* slot = Live(id);
        if (slot == nullptr) return std::nullopt;
        std::optional<T> value = std::move(slot->value);
        slot->value.reset();
        freeSlots_.push_back(id.index);
        return value;
    }

    T* Find(BodyId id) {
        Slot* slot = Live(id);
        return slot != nullptr ? &*slot->value : nullptr;
    }
    const T* Find(BodyId id) const { return const_cast<SlotMap*>(this)->Find(id); }

  private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };

    static std::uint32_t NextGeneration(std::uint32_t generation) {
        ++generation;
        return generation == 0 ? 1 : generation;  // wrapped: 0 is reserved for invalid ids
    }

    Slot* Live(BodyId id) {
        if (!id.IsValid() || id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.value && slot.generation == id.generation ? &slot : nullptr;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace kolibri::physics
