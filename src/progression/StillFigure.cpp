/*
 * Turns the match's character templates into figures that stand in a scene without taking part in
 * play. Create may return null, while SwitchOffPlay and GiveController take a reference, so a
 * caller has to test the pointer before handing the figure on.
 */
#include "progression/StillFigure.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/core/Engine.h"

namespace kolibri::still_figure {

bool TemplatesExist(Engine& engine) {
    Resources& resources = engine.GetResources();
    // The && stops at the first template that does not load, so the opponent's is not tried when
    // the player's is absent.
    return resources.LoadJson(PLAYER_PREFAB) && resources.LoadJson(OPPONENT_PREFAB);
}

Object* Create(Engine& engine, const std::string& prefab, const Object* place) {
    if (!place) return engine.Scenes().Instantiate({prefab}, glm::vec3(0.0f));
    const Transform& t = place->GetTransform();
    return engine.Scenes().Instantiate({prefab}, t.Position(), t.Rotation());
}

void SwitchOffPlay(Object& figure) {
    // By type name: the figure's match behaviour is all this scene needs to know of it.
    for (const char* behaviour : {"Player", "Opponent"})
        if (Component* c = figure.GetComponent(behaviour)) c->SetEnabled(false);
    if (auto* dust = figure.GetComponentInChildren<Particles>()) dust->Stop();
}

Animator* GiveController(Object& figure, const std::string& controller) {
    Animator* animator = figure.GetComponent<Animator>();
    if (animator) animator->SetController(controller);
    return animator;
}

}  // namespace kolibri::still_figure
