/*
 * Runs the result screen from the finished match's record to the next scene. Awake takes over the
 * result, Start shows it and writes the win or loss to the store, and Update fills a bar until it
 * is full or a press comes, then starts Continue. A loss then loads the next scene; a win fades
 * the result out, reveals the bracket or the cup and shows the bonus button, which leads on
 * through LoadBonus. The store links the steps: AdvanceLadder must have counted the win before
 * Continue picks the pictures to reveal. The flags continued, bonusRequested and leaving keep the
 * one-way steps from running twice.
 */
#include "progression/DanceScene.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "match/MatchInfo.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TraceCall.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiAnimation.h"
#include "progression/ModifyOutfit.h"
#include "progression/ShowObject.h"
#include "progression/StillFigure.h"

namespace kolibri {

namespace {
constexpr float TITLE_SHADOW_ALPHA = 0.5f;
constexpr int REVEAL_STEPS = 5;  // the bracket shows for this many reveal delays before the cup
// Seconds between the transition's trigger and the scene load in LoadScene.
constexpr double LEAVE_WAIT = 0.25;
constexpr const char* SHORT_BRACKET_WARNING =
    "Dance scene: the bracket needs 8 places, 8 pictures, 6 picture slots and 3 marker places";
constexpr const char* NO_NAMES_WARNING = "Dance scene: no tournament names";
constexpr const char* MISSING_OUTFITS_WARNING = "Dance scene: no outfit for bracket figures->";

// A marker place: the anchored position of a UI element, the world position of anything else.
glm::vec3 PlaceOf(const Object& o) {
    if (const auto* rect = o.GetComponent<RectTransform>()) return {rect->anchoredPosition, 0.0f};
    return o.GetTransform().Position();
}

// Writes in the same space PlaceOf reads: for a UI element x and y count and z is dropped. The
// marker and its targets must therefore be of the same kind, or pixels would be taken for world
// units.
void MoveTo(Object& o, glm::vec3 place) {
    if (auto* rect = o.GetComponent<RectTransform>())
        rect->anchoredPosition = glm::vec2(place);
    else
        o.GetTransform().SetPosition(place);
}
}  // namespace

// [SECTION] Result hand-over, when the scene object wakes

void DanceScene::Awake() {
    // Kept for LoadCharacters, which builds no figures without the templates.
    prefabsLoaded = still_figure::TemplatesExist(GetEngine());
    if (!prefabsLoaded) GetEngine().Log(still_figure::MISSING_PREFAB_WARNING);
    MatchInfo* info = GetScene().FindComponent<MatchInfo>();
    Show(tournamentInfo, false);
    Show(bonusButton, false);
    // Opened directly, the scene shows a win and keeps the score label's own text.
    if (!info) return;
    // The record is read before it is given up for destruction below; Start and Update rely on
    // this copy.
    won = info->won;
    if (score) score->SetText(info->scoreText);
    GetScene().Destroy(info->GetObject());
}

// [SECTION] Presentation and ladder update, before the first frame

void DanceScene::Start() {
    if (bar) bar->SetFillAmount(0.0f);
    // Only logs. The code that uses these lists checks sizes itself, so a short bracket shows in
    // part.
    CheckBracketData();
    ShowOutcome();
    if (won)
        AdvanceLadder();
    else
        TakeBackTournament();
    AudioSource* sound = won ? winAudio.Get() : loseAudio.Get();
    if (sound) sound->Play();
    if (titleAnim) titleAnim->SetBool("Won", won);
    for (auto& renderer : renderers)
        if (renderer) renderer->SetMaterial(won ? winMat : loseMat);
}

void DanceScene::CheckBracketData() {
    if (characters.size() < BRACKET_SIZE || characterTextures.size() < BRACKET_SIZE ||
        images.size() < BRACKET_SLOTS || targets.size() < BRACKET_MARKERS)
        GetEngine().Log(SHORT_BRACKET_WARNING);
}

void DanceScene::ShowOutcome() {
    const glm::vec4 fog = won ? winFog : loseFog;
    if (auto* environment = GetScene().FindComponent<Environment>()) {
        environment->fogColor = fog;
        environment->background = fog;
    }
    if (Camera* camera = MainCamera(GetScene())) camera->background = fog;
    if (title) title->SetText(won ? WIN_TITLE : LOSE_TITLE);
    // DanceSetup fills both references in its Awake, so they can be used here, in Start.
    Animator* dancer = won ? player.Get() : opponent.Get();
    // Drawn even when there is no dancer, so the bracket draws that follow from the same generator
    // do not shift.
    const int type = GetEngine().GetRandom().Range(1, DANCE_TYPES_END);
    if (dancer) dancer->SetInteger("Type", type);
}

void DanceScene::TakeBackTournament() {
    // A loss takes back the wins of this tournament: the next match is its first round again.
    SettingsStore& store = GetEngine().Store();
    // Read before it is zeroed, since the match count goes back by the same number: with "match"
    // at 7 after one win in this tournament, it returns to 6, where the tournament began.
    const int tournamentMatch = Read(store, KEY_TOURNAMENT_MATCH_NUMBER);
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 0);
    Write(store, KEY_MATCH, Read(store, KEY_MATCH) - tournamentMatch);
}

void DanceScene::AdvanceLadder() {
    SettingsStore& store = GetEngine().Store();
    // Taken before the ladder moves on, so the title names the tournament just played even when
    // this win ends it.
    const int tournament = Read(store, KEY_TOURNAMENT);
    // A count of 0 means this was the first round, so a new bracket is drawn. It must happen
    // before the match count goes up, as slot 1 gets the outfit of the opponent just beaten, and
    // before LoadCharacters reads the slots.
    if (Read(store, KEY_TOURNAMENT_MATCH_NUMBER) == 0) SetCharacterData();
    LoadCharacters();
    ShowTournamentTitle(tournament);
    Write(store, KEY_MATCH, Read(store, KEY_MATCH) + 1);
    const int tournamentMatch = Read(store, KEY_TOURNAMENT_MATCH_NUMBER) + 1;
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, tournamentMatch);
    // Wins 1 and 2 leave the count at 1 and 2; the third reaches 3, resets it to 0 and starts the
    // next tournament.
    if (tournamentMatch < MATCHES_PER_TOURNAMENT) return;
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 0);
    Write(store, KEY_TOURNAMENT, tournament + 1);
    wonTournament = true;
}

void DanceScene::ShowTournamentTitle(int tournament) {
    if (tournamentNames.empty()) {
        GetEngine().Log(NO_NAMES_WARNING);
    } else {
        const int count = static_cast<int>(tournamentNames.size());
        // Names repeat in a cycle, and a negative count still gives a valid index: with 3 names, 4
        // gives 1 and -1 gives 2.
        const TournamentTitle& entry =
            tournamentNames[static_cast<std::size_t>(((tournament % count) + count) % count)];
        if (tournamentTitle) {
            tournamentTitle->color = entry.textColor;
            tournamentTitle->SetText(entry.name);
            if (auto* shadow = tournamentTitle->GetObject().GetComponent<Shadow>())
                shadow->SetEffectColor({glm::vec3(entry.textColor), TITLE_SHADOW_ALPHA});
        }
    }
    if (tournamentSmallLabel) tournamentSmallLabel->SetText("Tournament #" + std::to_string(tournament + 1));
}

// [SECTION] The bracket

void DanceScene::SetCharacterData() {
    TraceCall(*this, "SetCharacterData");
    SettingsStore& store = GetEngine().Store();
    Random& random = GetEngine().GetRandom();
    // The draws come in this order, so a seed always gives the same bracket.
    const int playerOpponent = 2 + random.Range(0, 2);
    // Neighbouring slots are first-round pairs: 0 and 1, 2 and 3, 4 and 5, 6 and 7. Each draw
    // picks the winner of one pair; the player's own pair needs none.
    const int top = 4 + random.Range(0, 2);
    const int bottom = 6 + random.Range(0, 2);
    // 0 sends the top semi-finalist to the final, 1 the bottom one; AssignTextures reads it the
    // same way.
    const int winner = random.Range(0, 2);
    Write(store, KEY_MIDDLE_LAYER_PLAYER_OPPONENT, playerOpponent);
    Write(store, KEY_MIDDLE_LAYER_TOP_CHARACTER, top);
    Write(store, KEY_MIDDLE_LAYER_BOTTOM_CHARACTER, bottom);
    Write(store, KEY_MIDDLE_LAYER_WINNER, winner);

    // The player meets "Match", then "Match" + 1, then "Match" + 2: the outfits the match scene dresses in.
    const int match = Read(store, KEY_MATCH);
    // With "match" at 6, slot 1 gets outfit 6. If slot 3 won its pair it gets 7 and slot 2 the
    // filler, and the finalist gets 8.
    Write(store, OpponentSlotKey(1), match);
    const int filler = random.Range(0, FILLER_OUTFITS);
    Write(store, OpponentSlotKey(2), playerOpponent == 2 ? match + 1 : filler);
    Write(store, OpponentSlotKey(3), playerOpponent == 3 ? match + 1 : filler);
    const int finalist = winner == 0 ? top : bottom;
    for (int slot = 4; slot <= OPPONENT_SLOT_LAST; ++slot)
        Write(store, OpponentSlotKey(slot), random.Range(0, FILLER_OUTFITS));
    // Must follow the loop, which gives this slot a filler outfit too.
    Write(store, OpponentSlotKey(finalist), match + 2);
}

void DanceScene::LoadCharacters() {
    TraceCall(*this, "LoadCharacters");
    if (!prefabsLoaded) return;
    Engine& engine = GetEngine();
    const SettingsStore& store = engine.Store();
    // Each number is added with a space before it; the first space is cut off when the list is
    // logged.
    std::string undressed;
    const std::size_t places = std::min<std::size_t>(characters.size(), BRACKET_SIZE);
    for (std::size_t slot = 0; slot < places; ++slot) {
        const bool isPlayer = slot == 0;
        Object* figure = still_figure::Create(
            engine, isPlayer ? still_figure::PLAYER_PREFAB : still_figure::OPPONENT_PREFAB,
            characters[slot].Get());
        if (!figure) continue;
        if (!isPlayer) {
            const int outfit = Read(store, OpponentSlotKey(static_cast<int>(slot)));
            auto* dress = figure->GetComponent<ModifyOutfit>();
            if (dress) dress->Initialize(outfit);
            if (!dress || !dress->outfit) undressed += " " + std::to_string(outfit);
        }
        still_figure::SwitchOffPlay(*figure);
        still_figure::GiveController(*figure, idle);
    }
    // The figure keeps its template's look; the bracket still shows who is who.
    if (!undressed.empty()) engine.Log(MISSING_OUTFITS_WARNING + undressed.substr(1));
}

// Takes the wins before this one: 0 after the first round, 1 after the semi-final. The marker
// starts at target 0 or 1 and heads for the one after it.
Routine DanceScene::AssignTextures(int tournamentMatch) {
    TraceCall(*this, tournamentMatch > 0 ? "AssignTextures(1)" : "AssignTextures(0)");
    const SettingsStore& store = GetEngine().Store();
    const int top = Read(store, KEY_MIDDLE_LAYER_TOP_CHARACTER);
    const int bottom = Read(store, KEY_MIDDLE_LAYER_BOTTOM_CHARACTER);
    const std::size_t i = tournamentMatch > 0 ? 2 : 1;
    if (i < targets.size() && targets[i] && targets[i - 1]) {
        indicatorTarget = PlaceOf(*targets[i]);
        if (playerIndicator) MoveTo(*playerIndicator, PlaceOf(*targets[i - 1]));
    }
    // After a semi-final the semi-finalists are known already: they all show at once.
    const double d = tournamentMatch <= 0 ? revealDelay : 0.0;
    // With a delay of 0.4 the first four pictures come at 0.8, 1.2, 1.6 and 2.0 seconds, which
    // fills the five delays Continue waits.
    if (d > 0.0) co_await Wait(2.0 * d);
    ShowPicture(0, 0);
    if (d > 0.0) co_await Wait(d);
    ShowPicture(1, Read(store, KEY_MIDDLE_LAYER_PLAYER_OPPONENT));
    if (d > 0.0) co_await Wait(d);
    ShowPicture(2, top);
    if (d > 0.0) co_await Wait(d);
    ShowPicture(3, bottom);
    // After the first round the finalists stay hidden, as the player has yet to reach the final.
    if (tournamentMatch <= 0) co_return;
    co_await Wait(revealDelay);
    ShowPicture(4, 0);
    co_await Wait(revealDelay);
    ShowPicture(5, Read(store, KEY_MIDDLE_LAYER_WINNER) != 0 ? bottom : top);
}

void DanceScene::ShowPicture(std::size_t slot, int bracketSlot) {
    if (slot >= images.size() || !images[slot]) return;
    // The number can come from the store, so one outside the list leaves the picture as it is.
    if (bracketSlot < 0 || static_cast<std::size_t>(bracketSlot) >= characterTextures.size()) return;
    images[slot]->SetSource(characterTextures[static_cast<std::size_t>(bracketSlot)].Get());
}

// [SECTION] Moving on, every frame

void DanceScene::Update() {
    if (bar) {
        // The fill grows by the frame's share of the duration: 0.02 s of 4 s adds 0.005. A
        // duration of zero or less fills the bar in one frame.
        const float step =
            duration > 0.0f ? static_cast<float>(GetEngine().GetTime().DeltaTime()) / duration : 1.0f;
        bar->SetFillAmount(std::clamp(bar->FillAmount() + step, 0.0f, 1.0f));
    }
    const bool full = bar && bar->FillAmount() >= 1.0f;
    const bool bracketHidden = !tournamentInfo || !tournamentInfo->ActiveSelf();
    // A full bar stays full, so this starts Continue again each frame until the bracket shows; its
    // continued flag ends the extra runs at once.
    if ((GetEngine().GetInput().PointerPressed() || full) && bracketHidden) StartRoutine(Continue());
    if (moveIndicator) MoveIndicator();
}

void DanceScene::MoveIndicator() {
    if (!playerIndicator) return;
    const glm::vec3 from = PlaceOf(*playerIndicator);
    const glm::vec3 gap = indicatorTarget - from;
    const float length = glm::length(gap);
    const float step = indicatorSpeed * static_cast<float>(GetEngine().GetTime().DeltaTime());
    // Already there; this also keeps the division by length below away from zero.
    if (length <= 1e-6f) return;
    // The last step lands on the target instead of passing it: at speed 300 a 0.02 s frame moves
    // 6, so a gap of 4 is closed exactly.
    MoveTo(*playerIndicator, length <= step ? indicatorTarget : from + gap / length * step);
}

Routine DanceScene::Continue() {
    if (continued) co_return;
    continued = true;
    TraceCall(*this, "Continue");
    if (!won) {
        // Set before the load so that LoadBonus and OnAdClose do nothing from here on.
        leaving = true;
        GetEngine().Scenes().LoadScene(nextScene);
        co_return;
    }
    if (mainPanel) mainPanel->SetTrigger("Fade");
    // The result's title and score leave before the bracket or the cup takes their place.
    co_await Until([this] { return !MainPanelShows(); });
    Show(tournamentInfo, true);
    // After the final the bracket has nothing left to reveal: the cup comes at once.
    if (!wonTournament) {
        // AdvanceLadder has already counted this win, hence the minus one: a stored 1 gives 0, a
        // stored 2 gives 1. The reveal runs beside this routine, which waits out its time below.
        StartRoutine(AssignTextures(Read(GetEngine().Store(), KEY_TOURNAMENT_MATCH_NUMBER) - 1));
        co_await Wait(REVEAL_STEPS * revealDelay);
    }
    if (tournamentGroup) tournamentGroup->alpha = 0.0f;
    if (cupGroup) cupGroup->alpha = 1.0f;
    Show(bonusButton, true);
}

bool DanceScene::MainPanelShows() const {
    // No panel, a hidden one or one without a UiAnimation counts as gone, so Continue does not
    // wait for a fade that cannot come.
    if (!mainPanel || !mainPanel->GetObject().ActiveInHierarchy()) return false;
    const auto* fade = mainPanel->GetObject().GetComponent<UiAnimation>();
    return fade && fade->Pose().alpha > FADED_OUT;
}

// [SECTION] Leaving

void DanceScene::LoadBonus() {
    // The button acts once: a second press while the ad or the transition runs changes nothing.
    if (bonusRequested || leaving) return;
    bonusRequested = true;
    TraceCall(*this, "LoadBonus");
    // When an ad is shown, OnAdClose carries on to the bonus round instead.
    if (OfferRewardedAd()) return;
    StartRoutine(LoadScene(true));
}

bool DanceScene::OfferRewardedAd() {
    Vantor::AdManager* ads = Vantor::AdManager::instance;
    if (!ads || !ads->rewardAvailable()) return false;
    // The owner is set before the ad starts, so it is in place by the time the ad closes.
    ads->Owner(&GetObject());
    ads->ShowRewardAd();
    return true;
}

void DanceScene::OnAdClose() {
    // Whether or not the reward was earned, a closed ad leads to the bonus round, once.
    if (leaving) return;
    StartRoutine(LoadScene(true));
}

Routine DanceScene::LoadScene(bool bonus) {
    // Set before the wait, so a press or a closing ad during the transition does not start a
    // second load.
    leaving = true;
    if (transition) transition->SetTrigger("transition");
    co_await Wait(LEAVE_WAIT);
    GetEngine().Scenes().LoadScene(bonus ? BONUS_SCENE : nextScene);
}

}  // namespace kolibri
