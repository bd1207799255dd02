// The human player's figure: runs by itself to its target, shows its reach ring, and turns a touch and
// swipe into a strike (rally shot or serve with the power bar).
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Animator;
class AudioSource;
class Ball;
class CameraMovement;
class EncouragingText;
class GameManager;
class Image;
class Particles;
class RandomPitch;
class Rigidbody;

// Shoot, Hit and the routines share the state of one stroke through the members below, so their
// order matters: a press fills startPos, startTime, startVelocity and lastFillAmount, and Hit or
// ResetShot uses them up.
class Player : public Component {
  public:
    // From the serve trigger to the racket meeting the ball, in both figures' serve animation.
    static constexpr double SERVE_SWING_WAIT = 0.28;

    float speed = 5.0f;
    float turnSpeed = 10.0f;
    // Reach along z only, in world units.
    float ballRange = 1.5f;
    float force = 14.0f;
    float upForce = 4.0f;
    // Limits how far to either side a shot can be aimed; it does not limit the figure's own
    // running.
    float moveRange = 3.0f;
    float powerbarSpeedMin = 1.0f;
    float powerbarSpeedMax = 1.5f;
    // Divides the bar's rising step above a fill of 0.95, so it must not be zero.
    float powerbarMaxSlowdown = 3.0f;
    Ref<Animator> anim;
    Ref<Object> head;
    Ref<Object> lookAt;
    Ref<Particles> moveParticles;
    Ref<Object> ball;
    Ref<Animator> indicator;
    // Holds the in-reach state in its "Show" flag. Without this animator RangeShown is false and
    // no touch is read.
    Ref<Animator> rangeCircle;
    Ref<Image> indicatorFill;
    Ref<Object> opponent;
    Ref<AudioSource> hitAudio;
    Ref<AudioSource> fireBallAudio;
    Ref<RandomPitch> randomPitch;
    Ref<Animator> swipeLabel;
    Ref<Object> arrowHolder;
    Ref<Animator> playerArrow;
    Ref<Animator> startPanel;
    Ref<Object> gamePanel;
    Ref<Object> scoreTexts;
    Ref<Object> matchLabel;
    Ref<Object> racket;
    Prefab brokenRacket;
    Ref<Animator> diamondEffect;
    Ref<CameraMovement> cameraMovement;
    Ref<EncouragingText> encouragingTexts;
    // Longest time in seconds from press to strike; a slower drag is given up.
    float maxDragTime = 0.5f;
    // Pixels the pointer must be away from the press point before the strike is made.
    float dragDistance = 40.0f;
    // World units of aim per pixel. At 0.02 a swipe of 150 pixels reaches the default moveRange of
    // 3.
    float swipeSensitivity = 0.02f;
    // True while a serve is being prepared. Hit clears it when the serve is struck, and PowerBar
    // then hides the bar on its next run.
    bool showBar = false;
    int swipeLabelCount = 0;
    glm::vec3 startPos{0.0f};
    // The ball's velocity at the press, given back if a rally swipe is abandoned.
    glm::vec3 startVelocity{0.0f};
    float startTime = 0.0f;
    float powerbarSpeed = 1.0f;
    // Running right means towards smaller x, which matches the sign used in AimPoint.
    bool right = false;
    bool moving = false;
    // Direction of the bar: 1 while it rises, -1 while it falls.
    float delta = 1.0f;
    bool max = false;
    // Fill of the bar at the press, from 0 up for a serve, or -1 for a rally shot. Keep -1 out of
    // the fill's range, because the sign alone tells the two strokes apart.
    float lastFillAmount = -1.0f;
    // A zero vector means no target, and Move then does nothing at all, not even turning the
    // figure.
    glm::vec3 target{0.0f};
    // A press was accepted and its drag is still open. This differs from `shoot`, which says
    // whether a new press may be accepted.
    bool canShoot = false;
    float rotation = 180.0f;
    bool shoot = true;
    // Looked up in the scene by Start, so it is not listed in Fields.
    Ref<GameManager> manager;
    bool buttonLeft = false;
    bool buttonRight = false;

    // Covers the settings, the references and a little state. What belongs to a single stroke,
    // such as startPos, canShoot and lastFillAmount, is left out.
    template <class F>
    void Fields(F& f) {
        f("speed", speed);
        f("turnSpeed", turnSpeed);
        f("ballRange", ballRange);
        f("force", force);
        f("upForce", upForce);
        f("moveRange", moveRange);
        f("powerbarSpeedMin", powerbarSpeedMin);
        f("powerbarSpeedMax", powerbarSpeedMax);
        f("powerbarMaxSlowdown", powerbarMaxSlowdown);
        f("anim", anim);
        f("head", head);
        f("lookAt", lookAt);
        f("moveParticles", moveParticles);
        f("ball", ball);
        f("indicator", indicator);
        f("rangeCircle", rangeCircle);
        f("indicatorFill", indicatorFill);
        f("opponent", opponent);
        f("hitAudio", hitAudio);
        f("fireBallAudio", fireBallAudio);
        f("randomPitch", randomPitch);
        f("swipeLabel", swipeLabel);
        f("arrowHolder", arrowHolder);
        f("playerArrow", playerArrow);
        f("startPanel", startPanel);
        f("gamePanel", gamePanel);
        f("scoreTexts", scoreTexts);
        f("matchLabel", matchLabel);
        f("racket", racket);
        f("brokenRacket", brokenRacket);
        f("diamondEffect", diamondEffect);
        f("cameraMovement", cameraMovement);
        f("encouragingTexts", encouragingTexts);
        f("maxDragTime", maxDragTime);
        f("dragDistance", dragDistance);
        f("swipeSensitivity", swipeSensitivity);
        f("showBar", showBar);
        f("swipeLabelCount", swipeLabelCount);
        f("target", target);
        f("shoot", shoot);
    }

    static void Methods(MethodTable<Player>& m) {
        m("Left", &Player::Left);
        m("Right", &Player::Right);
        m("SetBar", &Player::SetBar);
    }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void SetTarget(glm::vec3 pos) { target = pos; }
    // Only sets the flag; the bar itself appears or goes when PowerBar next runs.
    void SetBar(bool active) { showBar = active; }
    void ComboDone(Ball* ballScript);
    void Left(bool down) { buttonLeft = down; }
    void Right(bool down) { buttonRight = down; }

    // The point a swipe from `from` to `to` (pixels) aims at.
    glm::vec3 AimPoint(glm::vec3 from, glm::vec3 to) const;

  private:
    void Move();
    void PowerBar();
    void CheckBallRange();
    void CanHitBall();
    void Shoot();
    void ResetShot();
    void Hit(glm::vec3 currentPos);
    bool RangeShown() const;
    Ball* BallScript() const;
    Rigidbody* BallBody() const;
    Routine PowerBarMax();
    Routine ServeAnim(Ref<Rigidbody> rb, glm::vec3 direction, bool powerShot);
    Routine DisableShooting();
};

}  // namespace kolibri
