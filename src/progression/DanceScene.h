// The result scene's controller: takes over the finished match's record, shows the outcome, advances the
// saved tournament ladder, builds the eight bracket figures and reveals their pictures after a win, then
// leads on to the bonus round (through a rewarded ad when one may be offered) or, after a loss, onwards.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/data/Material.h"
#include "progression/TournamentTitle.h"

namespace kolibri {

class Animator;
class AudioSource;
class CanvasGroup;
class Image;
class Label;
class MeshRenderer;
class PictureSlot;
class RenderTexture;

class DanceScene : public Component {
  public:
    static constexpr int BRACKET_SIZE = 8;
    static constexpr int BRACKET_SLOTS = 6;  // pictures: four semi-finalists, two finalists
    static constexpr int BRACKET_MARKERS = 3;
    static constexpr int DANCE_TYPES_END = 8;  // dances 1 to 7
    static constexpr int MATCHES_PER_TOURNAMENT = 3;
    static constexpr int FILLER_OUTFITS = 200;
    static constexpr const char* WIN_TITLE = "Winner";
    static constexpr const char* LOSE_TITLE = "Keep trying!";
    static constexpr const char* BONUS_SCENE = "Bonus";
    static constexpr float FADED_OUT = 1e-3f;  // an opacity nobody sees

    std::vector<Ref<MeshRenderer>> renderers;
    MaterialRef winMat;
    MaterialRef loseMat;
    float duration = 4.0f;
    std::vector<Ref<Object>> characters;
    std::string idle = "bracket idle";
    std::vector<Ref<RenderTexture>> characterTextures;
    std::vector<Ref<PictureSlot>> images;
    glm::vec4 winFog{1.0f};
    glm::vec4 loseFog{1.0f};
    Ref<Label> title;
    Ref<Animator> titleAnim;
    std::string nextScene = "Match";
    Ref<Animator> player;    // set by DanceSetup
    Ref<Animator> opponent;  // set by DanceSetup
    Ref<Label> score;
    Ref<Image> bar;
    Ref<AudioSource> winAudio;
    Ref<AudioSource> loseAudio;
    Ref<Animator> mainPanel;
    Ref<Object> tournamentInfo;
    Ref<Label> tournamentTitle;
    std::vector<TournamentTitle> tournamentNames;
    Ref<Label> tournamentSmallLabel;
    Ref<Object> playerIndicator;
    std::vector<Ref<Object>> targets;
    float indicatorSpeed = 300.0f;  // reference pixels per second for a UI marker, units otherwise
    float revealDelay = 0.4f;
    Ref<Animator> transition;
    Ref<CanvasGroup> tournamentGroup;
    Ref<CanvasGroup> cupGroup;
    Ref<Object> bonusButton;
    // Scene-set: the player's marker glides along the bracket to its next round.
    bool moveIndicator = false;

    bool won = true;
    bool wonTournament = false;
    bool continued = false;
    glm::vec3 indicatorTarget{0.0f};

    template <class F>
    void Fields(F& f) {
        f("renderers", renderers);
        f("winMat", winMat);
        f("loseMat", loseMat);
        f("duration", duration);
        f("characters", characters);
        f("idle", idle);
        f("characterTextures", characterTextures);
        f("images", images);
        f("winFog", winFog);
        f("loseFog", loseFog);
        f("title", title);
        f("titleAnim", titleAnim);
        f("nextScene", nextScene);
        f("score", score);
        f("bar", bar);
        f("winAudio", winAudio);
        f("loseAudio", loseAudio);
        f("mainPanel", mainPanel);
        f("tournamentInfo", tournamentInfo);
        f("tournamentTitle", tournamentTitle);
        f("tournamentNames", tournamentNames);
        f("tournamentSmallLabel", tournamentSmallLabel);
        f("playerIndicator", playerIndicator);
        f("targets", targets);
        f("indicatorSpeed", indicatorSpeed);
        f("revealDelay", revealDelay);
        f("transition", transition);
        f("tournamentGroup", tournamentGroup);
        f("cupGroup", cupGroup);
        f("bonusButton", bonusButton);
        f("moveIndicator", moveIndicator);
    }

    static void Methods(MethodTable<DanceScene>& m) {
        m("LoadBonus", &DanceScene::LoadBonus);
        m("OnAdShow", &DanceScene::OnAdShow);
        m("OnAdClose", &DanceScene::OnAdClose);
        m("OnAdReward", &DanceScene::OnAdReward);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCharacterData();
    void LoadCharacters();
    Routine AssignTextures(int tournamentMatch);
    Routine Continue();
    // The result panel is still on screen (its fade has not run out).
    bool MainPanelShows() const;
    void LoadBonus();
    Routine LoadScene(bool bonus);
    void OnAdShow() {}
    void OnAdClose();
    void OnAdReward() {}

  private:
    void CheckBracketData();
    void ShowOutcome();
    void AdvanceLadder();
    void TakeBackTournament();
    void ShowTournamentTitle(int tournament);
    void ShowPicture(std::size_t slot, int bracketSlot);
    void MoveIndicator();
    // Shows a rewarded ad before the bonus round when one may be offered; false when there is none, and
    // the round follows at once.
    bool OfferRewardedAd();

    bool bonusRequested = false;  // the bonus button has acted
    bool leaving = false;         // a scene load is under way
    bool prefabsLoaded = false;
};

}  // namespace kolibri
