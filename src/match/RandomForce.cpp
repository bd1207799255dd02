#include "match/RandomForce.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace kolibri {

void RandomForce::Start() {
    force *= GetEngine().GetRandom().Range(MIN_FACTOR, MAX_FACTOR);
    // Each axis drawn on its own and the sum left unnormalised: diagonal pushes come out stronger.
    const float x = GetRandom();
    const float y = GetRandom();
    const float z = GetRandom();
    if (Rigidbody* body = GetObject().GetComponent<Rigidbody>()) body->AddForce(glm::vec3(x, y, z) * force);
}

float RandomForce::GetRandom() {
    return GetEngine().GetRandom().Range(-1.0f, 1.0f);
}

}  // namespace kolibri
