#include "match/PowerupBall.h"

#include "match/Ball.h"
#include "match/Player.h"
#include "match/PowerupBallSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceCall.h"

namespace kolibri {

void PowerupBall::Start() {
    player = GetScene().FindComponent<Player>();
}

void PowerupBall::OnTriggerEnter(Object& other) {
    Ball* ballScript = other.GetComponent<Ball>();
    // A finished rally's ball decides nothing any more, so it must not be set on fire either.
    if (!ballScript || !ballScript->playerHit || ballScript->inactive || !player) return;
    TraceCall(*this, "ComboDone");
    player->ComboDone(ballScript);
    GetScene().Destroy(GetObject());
}

}  // namespace kolibri
