// Builds the two tennis figures of a match scene from their templates when the scene wakes, and wires
// them to each other, to the match manager, to the camera rig and to the scene's UI.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Animator;
class CameraMovement;
class EncouragingText;
class Image;
class Player;

class LoadCharacters : public Component {
  public:
    static constexpr const char* PLAYER_PREFAB_PATH = "Character prefabs/Player base prefab";
    static constexpr const char* OPPONENT_PREFAB_PATH = "Character prefabs/Opponent base prefab";
    static constexpr const char* MISSING_PREFAB_WARNING = "No player/opponent prefab in resources";

    Ref<Object> playerPosition;
    Ref<Object> opponentPosition;
    Ref<Animator> swipeLabel;
    Ref<Animator> startPanel;
    Ref<Object> gamePanel;
    Ref<Object> scoreTexts;
    Ref<Object> matchLabel;
    Ref<CameraMovement> cameraMovement;
    bool playerOnly = false;
    // Further scene UI the player's figure needs: the serve power bar, the diamond pop and the praise texts.
    Ref<Animator> indicator;
    Ref<Image> indicatorFill;
    Ref<Animator> diamondEffect;
    Ref<EncouragingText> encouragingTexts;
    // Where the opponent's serves leave from; the opponent carries it sideways with itself.
    Ref<Object> servePoint;
    // Not scene data: always the two fixed resource paths, taken when the object wakes.
    Prefab playerPrefab;
    Prefab opponentPrefab;

    template <class F>
    void Fields(F& f) {
        f("playerPosition", playerPosition);
        f("opponentPosition", opponentPosition);
        f("swipeLabel", swipeLabel);
        f("startPanel", startPanel);
        f("gamePanel", gamePanel);
        f("scoreTexts", scoreTexts);
        f("matchLabel", matchLabel);
        f("cameraMovement", cameraMovement);
        f("playerOnly", playerOnly);
        f("indicator", indicator);
        f("indicatorFill", indicatorFill);
        f("diamondEffect", diamondEffect);
        f("encouragingTexts", encouragingTexts);
        f("servePoint", servePoint);
    }

    void Awake() override;

    void AssignPlayerReferences(Player& player) const;

  private:
    Object* Create(const Prefab& prefab, const Ref<Object>& place) const;
};

}  // namespace kolibri
