// The ball in play: remembers who hit it last, decides ground contacts (fireball, out, bounce) and can
// become a fireball.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/data/Material.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Animator;
class AudioSource;
class Rigidbody;

class Ball : public Component {
  public:
    Ref<Rigidbody> rb;
    Prefab ballEffect;
    float offset = 0.1f;
    Ref<Animator> circle;
    Ref<Object> flames;
    MaterialRef flameMat;
    Ref<Animator> anim;
    Prefab brokenFloor;
    Prefab wrongSideEffect;
    Ref<AudioSource> bounceAudio;  // heard on every touch of the ground
    bool inactive = false;
    bool playerHit = false;

    // Balls landing beyond this depth after the player's own shot are out.
    static constexpr float OUT_DEPTH = 3.75f;

    template <class F>
    void Fields(F& f) {
        f("rb", rb);
        f("ballEffect", ballEffect);
        f("offset", offset);
        f("circle", circle);
        f("flames", flames);
        f("flameMat", flameMat);
        f("anim", anim);
        f("brokenFloor", brokenFloor);
        f("wrongSideEffect", wrongSideEffect);
        f("bounceAudio", bounceAudio);
        f("inactive", inactive);
        f("playerHit", playerHit);
    }

    static void Methods(MethodTable<Ball>& m) {
        m("Out", &Ball::Out);
        m("Flames", &Ball::Flames);
    }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(Object& other) override;

    void SetLastHit(bool player) { playerHit = player; }
    bool GetLastHit() const { return playerHit; }
    bool IsFireball() const;
    void Out();
    void Flames();

  private:
    void Spawn(const Prefab& effect, float depthOffsets);
};

}  // namespace kolibri
