// Storage behind typed handles: slots are reused after removal with a bumped generation, so stale
// handles miss rather than alias.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/Handle.h"

namespace kolibri::render {

template <class T, class Tag>
class SlotPool {
  public:
    using HandleType = Handle<Tag>;

    HandleType Add(T value) {
        std::uint32_t index;
        if (freeSlots_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        ++slot.generation;
        return {index, slot.generation};
    }

    T* Get(HandleType handle) {
        if (handle.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[handle.index];
        return slot.value && slot.generation == handle.generation ? &*slot.value : nullptr;
    }
    const T* Get(HandleType handle) const { return const_cast<SlotPool*>(this)->Get(handle); }

    // False if the handle was stale or empty.
    bool Remove(HandleType handle) {
        if (!Get(handle)) return false;
        slots_[handle.index].value.reset();
        freeSlots_.push_back(handle.index);
        return true;
    }

    std::size_t Size() const { return slots_.size() - freeSlots_.size(); }

  private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace kolibri::render
