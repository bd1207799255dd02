#include "match/PowerupBallSpawner.h"

#include "match/PowerupBall.h"
#include "platform/core/Engine.h"
#include "platform/core/TraceCall.h"

namespace kolibri {

void PowerupBallSpawner::RandomSpawn() {
    TraceCall(*this, "RandomSpawn");
    Random& random = GetEngine().GetRandom();
    // One draw in [0, chance): a spawn on 0 is one time in `chance`; a chance of 1 or less spawns every time.
    if (random.Range(0, chance) != 0) return;
    if (ball && !ball->IsDestroyed()) return;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(random.Range(-range, range), 0.0f, 0.0f);
    Object* spawned = GetEngine().Scenes().Instantiate(powerup, at, std::nullopt);
    ball = spawned;
    if (!spawned) return;
    if (auto* p = spawned->GetComponent<PowerupBall>()) p->SetSpawner(this);
}

}  // namespace kolibri
