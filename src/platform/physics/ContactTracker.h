// Turns "which pairs touch now" into "which pairs began touching": remembers the touching pairs of the
// previous step and reports only the new ones, each pair once, ordered by their ids.
#pragma once

#include <utility>
#include <vector>

#include "platform/physics/BodyId.h"
#include "platform/physics/Contact.h"

namespace kolibri::physics {

class ContactTracker {
  public:
    // `touching` lists every pair touching after a step, in any order and orientation, duplicates allowed
    // (the first of duplicates wins).
    void Update(std::vector<Contact> touching);

    const std::vector<Contact>& Entered() const { return entered_; }

  private:
    using Pair = std::pair<BodyId, BodyId>;

    std::vector<Pair> touching_;  // sorted
    std::vector<Contact> entered_;
};

}  // namespace kolibri::physics
