#include "match/PowerupBallSpawner.h"

#include "platform/core/TraceCall.h"

namespace kolibri {

void PowerupBallSpawner::RandomSpawn() {
    TraceCall(*this, "RandomSpawn");
}

}  // namespace kolibri
