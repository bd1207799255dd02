/*
 * Turns pointer swipes into the player's strokes and runs the figure toward its target. Each frame
 * moves the figure, advances the serve bar, decides whether a stroke is possible and only then
 * reads the pointer. A press in a rally freezes the ball, and the drag either grows long enough to
 * become a Hit or is dropped by ResetShot, which gives the ball its old motion back. The sign of
 * lastFillAmount carries the kind of stroke through all of this: negative means a rally, anything
 * else is the bar's fill for a serve.
 */
#include "match/Player.h"

#include <algorithm>
#include <cmath>

#include "match/Ball.h"
#include "match/CameraMovement.h"
#include "match/EncouragingText.h"
#include "match/FigureMotion.h"
#include "match/GameManager.h"
#include "match/Opponent.h"
#include "match/RandomPitch.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceCall.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowJoint.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiAnimation.h"

namespace kolibri {

namespace {
constexpr float PLAYER_RUN_RIGHT_YAW = -90.0f;
constexpr float PLAYER_RUN_LEFT_YAW = 91.0f;
constexpr float PLAYER_STAND_YAW = 180.0f;
constexpr float BAR_MIN_STEP = 0.2f;
constexpr float BAR_TOP_BAND = 0.95f;
constexpr float BAR_PULSE_BAND = 0.8f;
constexpr double BAR_PULSE_WAIT = 0.3;
constexpr float BAR_BOTTOM_TURN = 0.03f;
constexpr float BAR_TOP_TURN = 0.99f;
constexpr int SWIPE_HINT_LIMIT = 2;
constexpr float HINT_GONE = 1e-3f;  // an opacity nobody sees
constexpr float POWER_SERVE_FILL = 0.8f;
constexpr float DIAMOND_SERVE_FILL = 0.95f;
constexpr float SERVE_BASE = 0.8f;
constexpr float SERVE_POWER = 0.3f;
constexpr float STRIKE_SHAKE_DURATION = 0.12f;
constexpr float STRIKE_SHAKE_AMOUNT = 0.5f;
constexpr double SHOT_COOLDOWN = 0.7;
}  // namespace

void Player::Start() {
    manager = GetScene().FindComponent<GameManager>();
    if (gamePanel) gamePanel->SetActive(false);
    if (rangeCircle) rangeCircle->SetBool("Show", false);
    figure::SetDust(moveParticles.Get(), false);
    powerbarSpeed = GetEngine().GetRandom().Range(powerbarSpeedMin, powerbarSpeedMax);
    // The score stays hidden until the first stroke reveals it in Hit. The stored tournament count
    // starts from zero, so 0 reads as "Tournament #1".
    if (scoreTexts) {
        scoreTexts->SetActive(false);
        if (matchLabel)
            if (auto* label = matchLabel->GetComponentInChildren<Label>())
                label->SetText("Tournament #" +
                               std::to_string(Read(GetEngine().Store(), KEY_TOURNAMENT) + 1));
    }
}

bool Player::RangeShown() const {
    return rangeCircle && rangeCircle->GetBool("Show");
}

Ball* Player::BallScript() const {
    return ball ? ball->GetComponent<Ball>() : nullptr;
}

Rigidbody* Player::BallBody() const {
    return ball ? ball->GetComponent<Rigidbody>() : nullptr;
}

void Player::Update() {
    Move();
    PowerBar();
    // While serving there may be no ball yet, because Hit spawns it, so the bar alone keeps the
    // stroke checks running.
    if (!ball && !showBar) return;
    CheckBallRange();
    if (RangeShown()) Shoot();
}

void Player::LateUpdate() {
    if (head && lookAt) head->GetTransform().LookAt(lookAt->GetTransform().Position());
}

void Player::Move() {
    if (figure::IsZero(target)) return;
    Transform& t = GetTransform();
    const float dt = static_cast<float>(GetEngine().GetTime().DeltaTime());
    if (glm::distance(t.Position(), target) > figure::ARRIVED) {
        // The figure stands still while the range circle is shown, which also keeps its depth to a
        // held ball from changing during the swipe.
        moving = !RangeShown();
        if (moving) {
            t.SetPosition(figure::MoveTowards(t.Position(), target, speed * dt));
            // A smaller x is the right-hand side, as in AimPoint. When the figure stops, the last
            // direction is kept.
            right = target.x < t.Position().x;
        }
    } else {
        moving = false;
    }
    if (anim && anim->GetBool("Right") != right) anim->SetBool("Right", right);
    rotation = moving ? (right ? PLAYER_RUN_RIGHT_YAW : PLAYER_RUN_LEFT_YAW) : PLAYER_STAND_YAW;
    figure::SetDust(moveParticles.Get(), moving);
    if (anim) anim->SetBool("Moving", moving);
    figure::TurnToward(t, rotation, turnSpeed * dt);
}

void Player::PowerBar() {
    if (!indicator || !indicatorFill) return;
    if (!showBar) {
        if (indicator->GetBool("Active")) indicator->SetBool("Active", false);
        return;
    }
    // This runs once per serve, when the bar appears. Its zoom multiplies the camera height, and
    // the serve branch of Hit divides it back; a missing partner call would leave the height
    // scaled for good.
    if (!indicator->GetBool("Active")) {
        indicator->SetBool("Active", true);
        indicatorFill->SetFillAmount(0.0f);
        delta = 1.0f;
        if (cameraMovement) cameraMovement->Zoom(true);
    }
    const float fill = indicatorFill->FillAmount();
    // The bar moves faster the fuller it is, with a floor that gets it off zero: at speed 1 and a
    // 0.02 s frame it gains 0.004 when empty and 0.01 at half. Only the rise through the top band
    // is slowed, not the fall.
    float k = std::max(fill, BAR_MIN_STEP);
    if (fill > BAR_TOP_BAND && delta > 0.0f) k /= powerbarMaxSlowdown;
    if (fill > BAR_PULSE_BAND && !max) StartRoutine(PowerBarMax());
    const float dt = static_cast<float>(GetEngine().GetTime().DeltaTime());
    indicatorFill->SetFillAmount(fill + k * dt * powerbarSpeed * delta);
    const float now = indicatorFill->FillAmount();
    // The direction is part of the test because the bar can still be beyond the limit one frame
    // after turning. Without it, a fill of 0.995 could flip again and hang at the top.
    if ((delta < 0.0f && now < BAR_BOTTOM_TURN) || (delta > 0.0f && now > BAR_TOP_TURN)) delta = -delta;
}

// The max flag spaces the pulses, since PowerBar asks for one on every frame above 0.8.
Routine Player::PowerBarMax() {
    max = true;
    indicator->SetTrigger("Max");
    co_await Wait(BAR_PULSE_WAIT);
    max = false;
}

void Player::CheckBallRange() {
    // Only depth counts, so a ball far to the side is still in range. The serve case below needs
    // no ball at all.
    const float d = ball ? std::abs(GetTransform().Position().z - ball->GetTransform().Position().z) : 0.0f;
    const Ball* b = BallScript();
    if (showBar) {
        CanHitBall();
    } else if (d < ballRange && b && !b->inactive) {
        CanHitBall();
    } else if (RangeShown()) {
        rangeCircle->SetBool("Show", false);
    }
}

void Player::CanHitBall() {
    // Returning while the circle is already shown limits the rest to the moment it appears, so the
    // hint counter rises once per approach and not once per frame. Counting from 0, the limit
    // allows three hints.
    if (!rangeCircle || RangeShown()) return;
    rangeCircle->SetBool("Show", true);
    if (Read(GetEngine().Store(), KEY_MATCH) == 0 && !showBar && swipeLabelCount <= SWIPE_HINT_LIMIT) {
        if (swipeLabel) swipeLabel->SetTrigger("Play");
        ++swipeLabelCount;
    }
}

void Player::Shoot() {
    const Input& input = GetEngine().GetInput();
    const glm::vec3 pointer(input.PointerPosition(), 0.0f);
    const float now = static_cast<float>(GetEngine().GetTime().Now());
    if (input.PointerPressed() && shoot) {
        canShoot = true;
        // The fill is taken at the press; the bar keeps moving during the drag without changing
        // the serve's power.
        lastFillAmount = showBar && indicatorFill ? indicatorFill->FillAmount() : -1.0f;
        startPos = pointer;
        startTime = now;
        if (Rigidbody* rb = BallBody()) {
            startVelocity = rb->Velocity();
            rb->SetKinematic(true);
        }
    } else if (input.PointerHeld() && canShoot) {
        // Time is tested before distance, so a swipe that is too slow is dropped even if it is
        // long enough. A new press is then needed.
        if (now - startTime > maxDragTime)
            ResetShot();
        else if (glm::distance(startPos, pointer) > dragDistance)
            Hit(pointer);
    } else if (input.PointerReleased() && canShoot) {
        ResetShot();
    }
}

void Player::ResetShot() {
    canShoot = false;
    // A cancelled serve has no flight to resume, and the bar simply goes on.
    if (lastFillAmount >= 0.0f) return;
    if (Rigidbody* rb = BallBody()) {
        rb->SetKinematic(false);
        rb->SetVelocity(startVelocity);
    }
}

// A swipe to the right aims at negative x. With a sensitivity of 0.02, 100 pixels give x = -2;
// with a moveRange of 3, 200 pixels would give -4 and are held at -3. Without an opponent the
// depth is the player's own, mirrored across z = 0.
glm::vec3 Player::AimPoint(glm::vec3 from, glm::vec3 to) const {
    const float s = (to.x - from.x) * swipeSensitivity;
    const float x = std::clamp(-s, -moveRange, moveRange);
    const float depth = opponent ? opponent->GetTransform().Position().z : -GetTransform().Position().z;
    return {x, 0.0f, depth};
}

void Player::Hit(glm::vec3 currentPos) {
    TraceCall(*this, lastFillAmount < 0.0f ? "HitBall" : "ServeHit");
    const bool rally = lastFillAmount < 0.0f;
    // The hint has been followed: it leaves with the stroke instead of hanging over the rally.
    if (swipeLabel) {
        const auto* hint = swipeLabel->GetObject().GetComponent<UiAnimation>();
        if (hint && hint->Pose().alpha > HINT_GONE) swipeLabel->SetTrigger("Hide");
    }
    if (rally) {
        if (anim) anim->SetTrigger("Hit right");
        if (randomPitch) randomPitch->Set();
        if (hitAudio) hitAudio->Play();
    } else {
        // Serve replaces the ball reference, so it must run before the code below marks the last
        // hitter and fetches the body.
        if (manager) manager->Serve();
        if (cameraMovement) cameraMovement->Zoom(false);
        showBar = false;
    }
    // This is the stroke at the last target: with 0 stored, two diamonds are in and the third hit
    // will end the round.
    if (manager && manager->bonus && manager->bonusDiamonds >= Read(GetEngine().Store(), KEY_BONUS_MAX) + 2 &&
        racket) {
        if (FollowJoint* grip = racket->GetComponent<FollowJoint>())
            grip->Place();  // breaks where it was seen
        racket->SetActive(false);
        GetEngine().Scenes().Instantiate(brokenRacket, racket->GetTransform().Position(),
                                         racket->GetTransform().Rotation());
    }
    // The disabled camera rig marks a match that hasn't begun, so this block runs on the first
    // stroke only.
    if (cameraMovement && !cameraMovement->Enabled()) {
        cameraMovement->SetEnabled(true);
        if (startPanel) startPanel->SetTrigger("Hide");
        if (gamePanel) gamePanel->SetActive(true);
        if (scoreTexts) {
            scoreTexts->SetActive(true);
            if (matchLabel) matchLabel->SetActive(false);
        }
    }
    const glm::vec3 aim = AimPoint(startPos, currentPos);
    if (Ball* b = BallScript()) b->SetLastHit(true);
    const glm::vec3 direction = figure::Direction(aim - GetTransform().Position());
    // The opponent learns the aim point at the moment of the stroke and starts running there.
    if (opponent)
        if (auto* o = opponent->GetComponent<Opponent>()) o->target = aim;
    if (arrowHolder) arrowHolder->GetTransform().LookAt(aim);
    if (playerArrow) playerArrow->SetTrigger("Show");

    if (rally) {
        if (Rigidbody* rb = BallBody()) {
            rb->SetKinematic(false);
            // The direction has unit length, so a longer swipe changes the angle but not the
            // speed.
            rb->SetVelocity(direction * force + glm::vec3(0.0f, upForce, 0.0f));
        }
        canShoot = false;
        if (cameraMovement)
            cameraMovement->StartRoutine(cameraMovement->Shake(STRIKE_SHAKE_DURATION, STRIKE_SHAKE_AMOUNT));
    } else {
        StartRoutine(ServeAnim(BallBody(), direction, lastFillAmount > POWER_SERVE_FILL));
        canShoot = false;
    }
    StartRoutine(DisableShooting());
}

Routine Player::ServeAnim(Ref<Rigidbody> rb, glm::vec3 direction, bool powerShot) {
    if (anim) anim->SetTrigger(powerShot ? "Power serve" : "Serve");
    co_await Wait(SERVE_SWING_WAIT);
    // Speed runs from 0.8 of force with an empty bar to 1.1 with a full one; force 10 at half fill
    // gives 8 + 1.5 = 9.5. The fill is read after the swing, so the shot cooldown must outlast the
    // swing or a new press could overwrite it.
    const float serveSpeed = force * SERVE_BASE + force * lastFillAmount * SERVE_POWER;
    if (rb) rb->SetVelocity(direction * serveSpeed + glm::vec3(0.0f, upForce, 0.0f));
    if (encouragingTexts) encouragingTexts->ShowText(lastFillAmount);
    // The diamond is saved at once. Bonus rounds are left out because they pay through the
    // manager's own count.
    if (lastFillAmount > DIAMOND_SERVE_FILL && !(manager && manager->bonus)) {
        if (diamondEffect) diamondEffect->SetTrigger("Play");
        SettingsStore& store = GetEngine().Store();
        Write(store, KEY_DIAMONDS, Read(store, KEY_DIAMONDS) + 1);
    }
    if (randomPitch) randomPitch->Set();
    if (hitAudio) hitAudio->Play();
    if (rb) rb->SetKinematic(false);
    if (cameraMovement)
        cameraMovement->StartRoutine(cameraMovement->Shake(STRIKE_SHAKE_DURATION, STRIKE_SHAKE_AMOUNT));
}

// The shoot flag blocks new presses for the cooldown, while canShoot says that a press is being
// followed.
Routine Player::DisableShooting() {
    shoot = false;
    co_await Wait(SHOT_COOLDOWN);
    shoot = true;
}

void Player::ComboDone(Ball* ballScript) {
    if (!ballScript) return;
    ballScript->Flames();
    if (fireBallAudio) fireBallAudio->Play();
}

}  // namespace kolibri
