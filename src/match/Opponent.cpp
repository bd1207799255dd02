/*
 * Moves the computer's figure and hits the ball back. Update runs toward target, LateUpdate then
 * lets the head and serve point follow, and OnTriggerEnter answers a ball in reach through JustHit
 * and HitBall. HitBall also writes the player's target, so one stroke sets both the ball's flight
 * and where the player runs. GameManager uses the same two methods for serves.
 */
#include "match/Opponent.h"

#include <cmath>

#include "match/Ball.h"
#include "match/FigureMotion.h"
#include "match/GameManager.h"
#include "match/Player.h"
#include "match/RandomPitch.h"
#include "match/Target.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceCall.h"
#include "platform/physics/Rigidbody.h"

namespace kolibri {

namespace {
constexpr float RUN_RIGHT_YAW = 91.0f;
constexpr float RUN_LEFT_YAW = -90.0f;
constexpr float STAND_YAW = 0.0f;
constexpr double STROKE_COOLDOWN = 1.0;
}  // namespace

void Opponent::Start() {
    figure::SetDust(moveParticles.Get(), false);
    if (servePoint) serveStart = servePoint->GetTransform().Position();
}

Ball* Opponent::BallScript() const {
    return ball ? ball->GetComponent<Ball>() : nullptr;
}

void Opponent::Update() {
    Move();
}

void Opponent::Move() {
    // A zero target means none has been set, so the figure keeps its place and pose.
    if (figure::IsZero(target)) return;
    Transform& t = GetTransform();
    const float dt = static_cast<float>(GetEngine().GetTime().DeltaTime());
    const glm::vec3 here = t.Position();
    moving = glm::distance(here, target) > figure::ARRIVED;
    if (moving) {
        glm::vec3 goal = target;
        // With followBall the figure tracks the ball's x only after a player's stroke; otherwise
        // the goal is its own position and it stays put.
        if (followBall && ball) {
            const Ball* b = BallScript();
            const float x = b && b->playerHit ? ball->GetTransform().Position().x : here.x;
            goal = {x, here.y, here.z};
        }
        t.SetPosition(figure::MoveTowards(here, goal, speed * dt));
        right = target.x > t.Position().x;
    }
    if (anim && anim->GetBool("Right") != right) anim->SetBool("Right", right);
    rotation = moving ? (right ? RUN_RIGHT_YAW : RUN_LEFT_YAW) : STAND_YAW;
    figure::SetDust(moveParticles.Get(), moving);
    if (anim) anim->SetBool("Moving", moving);
    if (!notRotating) figure::TurnToward(t, rotation, turnSpeed * dt);
}

void Opponent::LateUpdate() {
    if (head && lookAt) head->GetTransform().LookAt(lookAt->GetTransform().Position());
    // Height and depth stay as recorded in Start; only x follows the figure.
    if (servePoint)
        servePoint->GetTransform().SetPosition({GetTransform().Position().x, serveStart.y, serveStart.z});
}

void Opponent::OnTriggerEnter(Object& other) {
    if (!other.CompareTag("Ball")) return;
    const Ball* entering = other.GetComponent<Ball>();
    if (!entering || entering->inactive || justHit) return;
    // Only the sideways gap counts. With the figure at x = 1.0, a ball at 1.5 is returned and one
    // at 1.7 is missed.
    const float gap = std::abs(GetTransform().Position().x - other.GetTransform().Position().x);
    if (gap > REACH) {
        // A swing that misses, half of the time.
        if (GetEngine().GetRandom().Range(0, 2) == 0 && anim) anim->SetTrigger("Hit right");
        return;
    }
    StartRoutine(JustHit());
    if (anim) anim->SetTrigger("Hit right");
    HitBall(false, nullptr);
    // In a bonus round the opponent stands behind a target: every return hits it.
    if (Target* target = GetObject().GetComponentInChildren<Target>()) {
        target->Hit();
        if (auto* manager = GetScene().FindComponent<GameManager>()) manager->AddBonus();
    }
}

void Opponent::HitBall(bool noFlame, Object* spawnPosition) {
    TraceCall(*this, noFlame ? "Serve" : "HitBall");
    if (randomPitch) randomPitch->Set();
    if (hitAudio) hitAudio->Play();
    const float x = GetEngine().GetRandom().Range(-moveRange, moveRange);
    Ball* b = BallScript();
    if (!b) return;
    // A fireball cannot be returned: the hit sound has played, but the ball keeps its course.
    // Serves pass noFlame to get past this check.
    if (b->IsFireball() && !noFlame) return;
    b->SetLastHit(false);
    // Aims at the player's depth or, without a player, at the figure's own depth mirrored across z
    // = 0: from 8 to -8.
    const float depth = player ? player->GetTransform().Position().z : -GetTransform().Position().z;
    const glm::vec3 aim(x, 0.0f, depth);
    const glm::vec3 direction = figure::Direction(aim - GetTransform().Position());
    if (player)
        if (auto* p = player->GetComponent<Player>()) p->target = aim;
    Object* from = spawnPosition ? spawnPosition : servePoint.Get();
    if (from) ball->GetTransform().SetPosition(from->GetTransform().Position());
    // Replaces the ball's velocity, so its incoming speed does not carry over into the return.
    if (auto* rb = ball->GetComponent<Rigidbody>())
        rb->SetVelocity(direction * force + glm::vec3(0.0f, upForce, 0.0f));
}

// Blocks OnTriggerEnter for 1 s so that a ball just struck is not struck again straight away.
Routine Opponent::JustHit() {
    justHit = true;
    co_await Wait(STROKE_COOLDOWN);
    justHit = false;
}

void Opponent::TriggerArrow() {
    if (arrow) arrow->SetTrigger("Play");
}

}  // namespace kolibri
