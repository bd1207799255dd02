// Step-to-step bookkeeping of touching pairs for PhysicsWorld.
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace kolibri::physics {

namespace {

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
    std::ranges::transform(touching, touching.begin(), Oriented);
    std::ranges::stable_sort(touching, PairBefore);
    const auto duplicates = std::ranges::unique(touching, SamePair);
    touching.erase(duplicates.begin(), duplicates.end());

    std::vector<Pair> now;
    now.reserve(touching.size());
    entered_.clear();
    for (const Contact& contact : touching) {
        const Pair pair{contact.a, contact.b};
        if (!std::ranges::binary_search(touching_, pair)) entered_.push_back(contact);
        now.push_back(pair);
    }
    touching_ = std::move(now);
}

}  // namespace kolibri::physics
