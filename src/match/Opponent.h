// The computer opponent: runs toward the player's aim point, returns balls within reach and aims every
// return and serve at a random point across the player's end.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class Animator;
class AudioSource;
class Ball;
class Particles;
class RandomPitch;

class Opponent : public Component {
  public:
    float speed = 4.0f;
    float turnSpeed = 10.0f;
    Ref<Animator> anim;
    Ref<Object> head;
    Ref<Object> lookAt;
    Ref<Particles> moveParticles;
    Ref<Object> ball;
    Ref<Animator> arrow;
    float force = 14.0f;
    float upForce = 4.0f;
    Ref<Object> player;
    float moveRange = 3.0f;
    Ref<Object> servePoint;
    Ref<AudioSource> hitAudio;
    Ref<RandomPitch> randomPitch;
    bool notRotating = false;
    bool followBall = false;
    glm::vec3 target{0.0f};
    bool right = false;
    bool moving = false;
    bool justHit = false;
    glm::vec3 serveStart{0.0f};
    float rotation = 0.0f;

    // Sideways distance within which a ball entering the reach zone is returned.
    static constexpr float REACH = 0.6f;

    template <class F>
    void Fields(F& f) {
        f("speed", speed);
        f("turnSpeed", turnSpeed);
        f("anim", anim);
        f("head", head);
        f("lookAt", lookAt);
        f("moveParticles", moveParticles);
        f("ball", ball);
        f("arrow", arrow);
        f("force", force);
        f("upForce", upForce);
        f("player", player);
        f("moveRange", moveRange);
        f("servePoint", servePoint);
        f("hitAudio", hitAudio);
        f("randomPitch", randomPitch);
        f("notRotating", notRotating);
        f("followBall", followBall);
        f("target", target);
    }

    static void Methods(MethodTable<Opponent>& m) { m("TriggerArrow", &Opponent::TriggerArrow); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Object& other) override;

    void HitBall(bool noFlame, Object* spawnPosition);
    Routine JustHit();
    void SetTarget(glm::vec3 pos) { target = pos; }
    void TriggerArrow();

  private:
    void Move();
    Ball* BallScript() const;
};

}  // namespace kolibri
