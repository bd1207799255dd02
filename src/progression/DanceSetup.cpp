#include "progression/DanceSetup.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "progression/DanceScene.h"
#include "progression/StillFigure.h"

namespace kolibri {

void DanceSetup::Awake() {
    Engine& engine = GetEngine();
    if (!still_figure::TemplatesExist(engine)) {
        engine.Log(still_figure::MISSING_PREFAB_WARNING);
        return;
    }
    // The templates dress themselves as they are made: the opponent in the outfit of the match just played,
    // since the ladder counts it only when the scene starts.
    Object* opponent = still_figure::Create(engine, still_figure::OPPONENT_PREFAB, opponentPosition.Get());
    Object* player = still_figure::Create(engine, still_figure::PLAYER_PREFAB, playerPosition.Get());
    DanceScene* scene = GetScene().FindComponent<DanceScene>();
    for (Object* figure : {opponent, player}) {
        if (!figure) continue;
        still_figure::SwitchOffPlay(*figure);
        Animator* dancer = still_figure::GiveController(*figure, danceController);
        if (scene) (figure == player ? scene->player : scene->opponent) = dancer;
    }
}

}  // namespace kolibri
