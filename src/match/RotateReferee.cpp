/*
 * Scans the scene's objects on each call for a ball that is active and still in play, then turns
 * the figure towards it.
 */
#include "match/RotateReferee.h"

#include "match/Ball.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

void RotateReferee::LookAtBall() {
    const Ball* inPlay = nullptr;
    for (const auto& object : GetScene().Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        if (const Ball* ball = object->GetComponent<Ball>(); ball && !ball->inactive) inPlay = ball;
    }
    if (!inPlay) return;
    const glm::vec3 ballPosition = inPlay->GetTransform().Position();
    // Using the figure's own height as the goal's height keeps it upright, however high the ball
    // flies.
    GetTransform().LookAt({ballPosition.x, GetTransform().Position().y, ballPosition.z});
}

}  // namespace kolibri
