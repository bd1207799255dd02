// Typed handle to a body in a PhysicsWorld. The generation tells a live body from a removed one whose slot
// has been reused, so a stale handle is recognised instead of silently addressing a stranger.
#pragma once

#include <compare>
#include <cstdint>

namespace kolibri::physics {

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body, so a default BodyId is invalid

    bool IsValid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
    auto operator<=>(const BodyId&) const = default;  // gives contact lists a stable order
};

}  // namespace kolibri::physics
