// Values stored under generational handles (an index plus a generation; generation 0 never names a
// value): a removed handle misses even after its slot is reused. Freed slots are reused last in, first
// out, so the same calls always hand out the same handles. Used for physics bodies and GL resources.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kolibri {

template <class T, class Id>
class SlotMap {
  public:
    Id Insert(T value) {
        std::uint32_t index;
        if (freeSlots.empty()) {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        } else {
            index = freeSlots.back();
            freeSlots.pop_back();
        }
        Slot& slot = slots[index];
        slot.generation = NextGeneration(slot.generation);
        slot.value.emplace(std::move(value));
        Id id{};
        id.index = index;
        id.generation = slot.generation;
        return id;
    }

    // The removed value; empty for a stale or empty handle.
    std::optional<T> Erase(Id id) {
        Slot* slot = Live(id);
        if (!slot) return std::nullopt;
        std::optional<T> value = std::move(slot->value);
        slot->value.reset();
        freeSlots.push_back(id.index);
        return value;
    }
    bool Remove(Id id) { return Erase(id).has_value(); }

    T* Find(Id id) {
        Slot* slot = Live(id);
        return slot ? &*slot->value : nullptr;
    }
    const T* Find(Id id) const { return const_cast<SlotMap*>(this)->Find(id); }

    std::size_t Size() const { return slots.size() - freeSlots.size(); }

  private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };

    static std::uint32_t NextGeneration(std::uint32_t generation) {
        ++generation;
        return generation == 0 ? 1 : generation;  // wrapped: 0 is reserved for empty handles
    }

    Slot* Live(Id id) {
        if (id.generation == 0 || id.index >= slots.size()) return nullptr;
        Slot& slot = slots[id.index];
        return slot.value && slot.generation == id.generation ? &slot : nullptr;
    }

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

}  // namespace kolibri
