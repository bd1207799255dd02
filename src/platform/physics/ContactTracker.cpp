// Step-to-step bookkeeping of touching pairs for PhysicsWorld.
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace kolibri::physics {

namespace {

// Ids and user values swap together, so userA keeps belonging to a.
Contact Oriented(Contact contact) {
    if (contact.b < contact.a) {
        std::swap(contact.a, contact.b);
        std::swap(contact.userA, contact.userB);
    }
    return contact;
}

bool SamePair(const Contact& x, const Contact& y) {
    return x.a == y.a && x.b == y.b;
}

bool PairBefore(const Contact& x, const Contact& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

}  // namespace

void ContactTracker::Update(std::vector<Contact> touching) {
    // Iterator algorithms rather than std::ranges: clang 14 (the fuzz build) cannot use libstdc++ 12's
    // subrange.
    std::transform(touching.begin(), touching.end(), touching.begin(), Oriented);
    // Stability keeps duplicates in the order they came, so unique retains the first one reported,
    // along with its contact point.
    std::stable_sort(touching.begin(), touching.end(), PairBefore);
    touching.erase(std::unique(touching.begin(), touching.end(), SamePair), touching.end());

    std::vector<Pair> now;
    now.reserve(touching.size());
    entered_.clear();
    for (const Contact& contact : touching) {
        const Pair pair{contact.a, contact.b};
        // touching_ still holds the previous step's pairs here. The search works because std::pair
        // compares a first and then b, the same order as PairBefore. A pair that separates for one
        // step counts as new when it returns.
        if (!std::binary_search(touching_.begin(), touching_.end(), pair)) entered_.push_back(contact);
        now.push_back(pair);
    }
    touching_ = std::move(now);
}

}  // namespace kolibri::physics
