/*
 * Decides what a ball's landing on the ground means: a flaming ball cracks the floor and is
 * destroyed, a ball the player hit too far costs a point, and an ordinary landing leaves an
 * effect. The flames object's active flag carries the fireball state from Flames to the collision
 * handler. Meanwhile Update keeps the circle's animation paused while the body is kinematic.
 */
#include "match/Ball.h"

#include "match/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceCall.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace kolibri {

namespace {
constexpr float FIREBALL_CRACK_DEPTH = 4.0f;  // the cracked floor sits deeper than the ball's radius
}

void Ball::Start() {
    if (flames) flames->SetActive(false);
}

void Ball::Update() {
    if (!circle || !rb) return;
    const bool frozen = rb->IsKinematic();
    // Written only on a change, so the animator isn't set again every frame.
    if (circle->GetBool("Paused") != frozen) circle->SetBool("Paused", frozen);
}

bool Ball::IsFireball() const {
    // With no flames object assigned, a ball never counts as a fireball, even after Flames.
    return flames && flames->ActiveSelf();
}

void Ball::Spawn(const Prefab& effect, float depthOffsets) {
    if (effect.Empty()) return;
    // Lowers the effect along y: a depth of 4 puts it four times offset below the ball's centre.
    const glm::vec3 at = GetTransform().Position() - glm::vec3(0.0f, depthOffsets * offset, 0.0f);
    GetEngine().Scenes().Instantiate(effect, at, std::nullopt);
}

void Ball::OnCollisionEnter(Object& other) {
    if (!other.CompareTag("Ground")) return;
    if (bounceAudio) bounceAudio->Play();
    if (IsFireball()) {
        Spawn(brokenFloor, FIREBALL_CRACK_DEPTH);
        if (auto* manager = GetScene().FindComponent<GameManager>()) manager->FireBall();
        GetScene().Destroy(GetObject());
    }
    // An inactive ball still sounds its bounce, but can't go out or leave a landing effect.
    if (inactive) return;
    if (playerHit && GetTransform().Position().z > OUT_DEPTH) {
        Out();
        return;
    }
    Spawn(ballEffect, 1.0f);
}

void Ball::Out() {
    TraceCall(*this, "Out");
    Spawn(wrongSideEffect, 1.0f);
    if (auto* manager = GetScene().FindComponent<GameManager>()) manager->LosePoint();
    GetScene().Destroy(GetObject());
}

void Ball::Flames() {
    TraceCall(*this, "Flames");
    if (flames) flames->SetActive(true);
    if (auto* renderer = GetObject().GetComponent<MeshRenderer>(); renderer && flameMat)
        renderer->SetMaterial(flameMat);
    if (circle) circle->GetObject().SetActive(false);
    if (anim) anim->SetTrigger("Grow");
}

}  // namespace kolibri
