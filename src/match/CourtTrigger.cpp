/*
 * Filters trigger contacts down to balls still in play and passes the zone's net flag to the
 * manager.
 */
#include "match/CourtTrigger.h"

#include "match/Ball.h"
#include "match/GameManager.h"
#include "platform/core/Object.h"

namespace kolibri {

void CourtTrigger::OnTriggerEnter(Object& other) {
    if (!other.CompareTag("Ball")) return;
    const Ball* ball = other.GetComponent<Ball>();
    if (!ball || ball->inactive || !manager) return;
    manager->CourtTriggered(net);
}

}  // namespace kolibri
