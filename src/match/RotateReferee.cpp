#include "match/RotateReferee.h"

#include "match/Ball.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

void RotateReferee::LookAtBall() {
    const Scene& scene = GetScene();
    // Creations, destroys and objects switched on or off all move the revision, so the list never holds a
    // ball that is gone or hidden.
    if (ballsRevision != scene.Revision()) {
        balls.clear();
        for (const auto& object : scene.Objects()) {
            if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
            if (const Ball* ball = object->GetComponent<Ball>()) balls.push_back(ball);
        }
        ballsRevision = scene.Revision();
    }
    const Ball* inPlay = nullptr;
    for (const Ball* ball : balls)
        if (!ball->inactive) inPlay = ball;
    if (!inPlay) return;
    const glm::vec3 ballPosition = inPlay->GetTransform().Position();
    GetTransform().LookAt({ballPosition.x, GetTransform().Position().y, ballPosition.z});
}

}  // namespace kolibri
