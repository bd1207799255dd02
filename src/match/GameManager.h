// Referee and stage manager of one match scene: serves balls, counts points, winds up between points,
// ends the match with a MatchInfo, and owns the pause panel, sound/vibration toggles and colour scheme.
#pragma once

#include <string>
#include <vector>

#include "match/ColorScheme.h"
#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/data/Material.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Animator;
class AudioSource;
class Ball;
class CameraMovement;
class Label;
class Opponent;
class Player;
class VisitorSpawner;

class GameManager : public Component {
  public:
    std::string winScene = "Dance scene";
    // When set, ChooseNextServer gives every serve to the player and leaves playerServe untouched.
    bool playerServeOnly = false;
    // The first side to reach this wins; no lead is needed, so 3-2 ends a match to 3.
    int pointsToWin = 3;
    Ref<Animator> transition;
    Ref<Animator> cameraZoom;
    Ref<Object> canvas;
    Ref<VisitorSpawner> visitors;
    Ref<CameraMovement> cameraMovement;
    Prefab ball;
    Ref<Player> player;
    Ref<Opponent> opponent;
    // Where Serve creates each ball; without it no ball is served.
    Ref<Object> spawnPos;
    // Where the opponent's serve starts; if unset, Opponent::HitBall falls back to its own
    // servePoint.
    Ref<Object> opponentSpawnPos;
    Ref<Animator> countDown;
    Ref<Object> scoreCamTarget;
    // Switched on one after another when the player wins a point, and off again before the next
    // server is chosen. An unset entry still costs its 0.15 s step.
    std::vector<Ref<Object>> confetti;
    Ref<Label> playerPointsLabel;
    Ref<Label> opponentPointsLabel;
    Ref<Animator> playerPointsAnim;
    Ref<Animator> opponentPointsAnim;
    Ref<Animator> matchPoint;
    // Start applies one at random; an empty list leaves the three materials as they are.
    std::vector<ColorScheme> colorSchemes;
    MaterialRef floor;
    MaterialRef stadium;
    MaterialRef court;
    Ref<AudioSource> scorePointAudio;
    Ref<AudioSource> losePointAudio;
    Ref<AudioSource> matchPointAudio;
    // This mark and the next are active while their stored switch is 1, meaning off.
    Ref<Object> audioLine;
    Ref<Object> vibrateLine;
    // Its Show flag doubles as the pause state that Pause and Freeze read; without a panel Pause
    // does nothing.
    Ref<Animator> pausePanel;
    Ref<Object> characterAvailableIcon;
    // Marks a bonus round, in which an accepted point event leads to BonusDone instead of the
    // score view and the next serve.
    bool bonus = false;
    Ref<Animator> bonuspopup;
    Ref<Label> bonuspopupLabel;
    Ref<Label> diamondsLabel;
    Ref<Animator> diamondLabelAnim;
    // Upper limit for the growth of bonus rounds. A round needs the stored value plus 3 hits, so
    // the stored value stops growing at this minus 3.
    int maxBonusTargets = 10;
    bool useHapticFeedback = true;
    int playerPoints = 0;
    int opponentPoints = 0;
    // Ball component of the latest serve, null before the first one. Serve sets it, and it is not
    // listed in Fields.
    Ref<Ball> ballScript;
    // True from a decided point until a second after the next server is chosen, and from the last
    // hit of a bonus round on. WinPoint, LosePoint and AddBonus do nothing while it is set.
    bool resetting = false;
    // True when the player's turn to serve comes next. Starting at false gives the opponent the
    // serve after the first point.
    bool playerServe = false;
    // Hits in this round, one diamond each; added to the stored total only in BonusDone.
    int bonusDiamonds = 0;

    template <class F>
    void Fields(F& f) {
        f("winScene", winScene);
        f("playerServeOnly", playerServeOnly);
        f("pointsToWin", pointsToWin);
        f("transition", transition);
        f("cameraZoom", cameraZoom);
        f("canvas", canvas);
        f("visitors", visitors);
        f("cameraMovement", cameraMovement);
        f("ball", ball);
        f("player", player);
        f("opponent", opponent);
        f("spawnPos", spawnPos);
        f("opponentSpawnPos", opponentSpawnPos);
        f("countDown", countDown);
        f("scoreCamTarget", scoreCamTarget);
        f("confetti", confetti);
        f("playerPointsLabel", playerPointsLabel);
        f("opponentPointsLabel", opponentPointsLabel);
        f("playerPointsAnim", playerPointsAnim);
        f("opponentPointsAnim", opponentPointsAnim);
        f("matchPoint", matchPoint);
        f("colorSchemes", colorSchemes);
        f("floor", floor);
        f("stadium", stadium);
        f("court", court);
        f("scorePointAudio", scorePointAudio);
        f("losePointAudio", losePointAudio);
        f("matchPointAudio", matchPointAudio);
        f("audioLine", audioLine);
        f("vibrateLine", vibrateLine);
        f("pausePanel", pausePanel);
        f("characterAvailableIcon", characterAvailableIcon);
        f("bonus", bonus);
        f("bonuspopup", bonuspopup);
        f("bonuspopupLabel", bonuspopupLabel);
        f("diamondsLabel", diamondsLabel);
        f("diamondLabelAnim", diamondLabelAnim);
        f("maxBonusTargets", maxBonusTargets);
        f("useHapticFeedback", useHapticFeedback);
        f("playerPoints", playerPoints);
        f("opponentPoints", opponentPoints);
        f("resetting", resetting);
        f("playerServe", playerServe);
        f("bonusDiamonds", bonusDiamonds);
    }

    static void Methods(MethodTable<GameManager>& m) {
        m("WinPoint", &GameManager::WinPoint);
        m("LosePoint", &GameManager::LosePoint);
        m("FireBall", &GameManager::FireBall);
        m("Out", &GameManager::Out);
        m("Pause", &GameManager::Pause);
        m("SetAudio", &GameManager::SetAudio);
        m("SetHaptic", &GameManager::SetHaptic);
        m("CharacterSelection", &GameManager::CharacterSelection);
        m("Home", &GameManager::Home);
        m("AddBonus", &GameManager::AddBonus);
    }

    void Awake() override;
    void Start() override;

    void Serve();
    void CourtTriggered(bool net);
    void WinPoint();
    void LosePoint();
    void FireBall();
    void Out();
    void Pause();
    void SetAudio(bool change);
    void SetHaptic(bool change);
    void SetColorScheme();
    void CharacterSelection();
    void Home();
    void AddBonus();

    Routine CheckAndReset(bool wonPoint);
    Routine Done(bool wonMatch);
    Routine OpponentServe();
    Routine Freeze(bool freeze);
    Routine BonusDone();
    Routine UpdateDiamondLabel();

  private:
    bool PlayMatchPointAnnouncement() const;
    // A round banks its diamonds and grows once, however its end was reached.
    bool bonusBanked = false;
    void ChooseNextServer();
};

}  // namespace kolibri
