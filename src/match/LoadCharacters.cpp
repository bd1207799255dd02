/*
 * Creates the figures from their templates and fills in the references between them. Awake builds
 * the player first, since the opponent's references point at it, then wires the opponent, the
 * camera and the UI. Doing this in Awake lets GameManager::Start already find its player.
 */
#include "match/LoadCharacters.h"

#include "match/CameraMovement.h"
#include "match/GameManager.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"

namespace kolibri {

namespace {
// Throws with the template's path when the component is missing, so Awake can use the result
// without a null check.
template <class T>
T& Require(Object& figure, const Prefab& prefab, const char* typeName) {
    if (T* c = figure.GetComponent<T>()) return *c;
    throw DataError({"", "template '" + prefab.path + "'", ""},
                    std::string("no ") + typeName + " component on its root");
}
}  // namespace

void LoadCharacters::Awake() {
    playerPrefab = {PLAYER_PREFAB_PATH};
    opponentPrefab = {OPPONENT_PREFAB_PATH};
    Resources& resources = GetEngine().GetResources();
    // Both templates must load even when playerOnly is set, because this check comes before that
    // flag is read.
    if (!resources.LoadJson(playerPrefab.path) || !resources.LoadJson(opponentPrefab.path)) {
        GetEngine().Log(MISSING_PREFAB_WARNING);
        return;
    }

    Object* playerFigure = Create(playerPrefab, playerPosition);
    if (!playerFigure) return;
    Player& player = Require<Player>(*playerFigure, playerPrefab, "Player");
    GameManager* manager = GetScene().FindComponent<GameManager>();
    if (manager) manager->player = &player;

    if (!playerOnly) {
        Object* opponentFigure = Create(opponentPrefab, opponentPosition);
        if (!opponentFigure) return;
        Opponent& opponent = Require<Opponent>(*opponentFigure, opponentPrefab, "Opponent");
        if (manager) manager->opponent = &opponent;
        opponent.player = playerFigure;
        opponent.lookAt = playerFigure;
        // An unset servePoint leaves the opponent with whatever its template brought.
        if (servePoint) opponent.servePoint = servePoint;
        player.opponent = opponentFigure;
    }

    // With playerOnly this is the scene's own opponent, otherwise normally the one just built.
    if (Opponent* opponent = GetScene().FindComponent<Opponent>()) {
        Object& opponentFigure = opponent->GetObject();
        player.lookAt = &opponentFigure;
        // The scene's own opponent was not built above, so both directions are wired here.
        if (playerOnly) {
            player.opponent = &opponentFigure;
            opponent->lookAt = playerFigure;
            opponent->player = playerFigure;
        }
    }

    if (cameraMovement) cameraMovement->camTarget = playerFigure;
    AssignPlayerReferences(player);
}

// Copies each reference unconditionally, so one left unset here also clears the player's.
void LoadCharacters::AssignPlayerReferences(Player& player) const {
    player.swipeLabel = swipeLabel;
    player.startPanel = startPanel;
    player.gamePanel = gamePanel;
    player.scoreTexts = scoreTexts;
    player.matchLabel = matchLabel;
    player.cameraMovement = cameraMovement;
    player.indicator = indicator;
    player.indicatorFill = indicatorFill;
    player.diamondEffect = diamondEffect;
    player.encouragingTexts = encouragingTexts;
}

// Without a place the figure is created at the world origin.
Object* LoadCharacters::Create(const Prefab& prefab, const Ref<Object>& place) const {
    if (!place) return GetEngine().Scenes().Instantiate(prefab, glm::vec3(0.0f));
    const Transform& t = place->GetTransform();
    return GetEngine().Scenes().Instantiate(prefab, t.Position(), t.Rotation());
}

}  // namespace kolibri
