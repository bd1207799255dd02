/*
 * Runs a match from serve to result: it spawns balls, turns their fate into points and plays the
 * interval between rallies as a timed routine. Point events enter through CourtTriggered, FireBall
 * or Out and reach WinPoint or LosePoint; CheckAndReset then shows the score and either passes the
 * serve on or starts Done. The resetting flag ties this together, because point events and bonus
 * hits are ignored while it is set. A bonus round leaves that cycle early: AddBonus counts hits,
 * and BonusDone pays them out and loads scene 0.
 */
#include "match/GameManager.h"

#include "match/Ball.h"
#include "match/CameraMovement.h"
#include "match/Crowd.h"
#include "match/MatchInfo.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "match/PowerupBallSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceCall.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"

namespace kolibri {

namespace {
// The rhythm between two points, in seconds of game time.
constexpr double SETTLE_WAIT = 0.75;
// The view starts 0.75 s into the interval and Switch needs 1.5 s plus its own 1 s return, so it
// ends at 3.25 s. The shortest interval lasts about 3.67 s. A view still running at the next point
// would make that Switch save the score target as the one to return to.
constexpr float SCORE_VIEW_DURATION = 1.5f;
constexpr float SCORE_VIEW_SMOOTH = 0.5f;
constexpr double SCORE_VIEW_WAIT = 0.5;
constexpr double CONFETTI_STEP = 0.15;
constexpr double SCORE_EFFECT_WAIT = 0.16666667;
constexpr double LABEL_WAIT = 0.25;
constexpr double MATCH_POINT_LEAD = 0.5;
constexpr double MATCH_POINT_HOLD = 0.5;
constexpr double BEFORE_SERVE_WAIT = 1.0;
constexpr double AFTER_SERVE_WAIT = 1.0;
constexpr double COUNTDOWN_WAIT = 3.0;
constexpr double TRANSITION_WAIT = 0.25;
constexpr double FREEZE_DELAY = 0.33333334;
constexpr double BONUS_POPUP_WAIT = 1.0;
constexpr float FIREBALL_SHAKE_DURATION = 0.2f;
constexpr float FIREBALL_SHAKE_AMOUNT = 1.2f;
constexpr int CHARACTER_PRICE_HINT = 20;
}  // namespace

void GameManager::Awake() {
    if (canvas) canvas->SetActive(true);
}

void GameManager::Start() {
    for (auto& c : confetti)
        if (c) c->SetActive(false);
    SetColorScheme();
    if (player) player->showBar = true;
    // Passing false applies the stored setting without flipping it.
    SetAudio(false);
    if (bonus) {
        if (diamondsLabel) diamondsLabel->GetObject().SetActive(false);
        return;
    }
    if (characterAvailableIcon)
        characterAvailableIcon->SetActive(Read(GetEngine().Store(), KEY_DIAMONDS) >= CHARACTER_PRICE_HINT);
}

// Both figures and the manager must point at the same new ball, so callers strike only after this
// returns. Until the next serve, ballScript is what CourtTriggered asks for the last hitter.
void GameManager::Serve() {
    TraceCall(*this, "Serve");
    if (!spawnPos) return GetEngine().Log("GameManager has no spawnPos: no ball is served");
    Object* newBall =
        GetEngine().Scenes().Instantiate(ball, spawnPos->GetTransform().Position(), std::nullopt);
    if (!newBall) return;
    if (player) player->ball = newBall;
    if (opponent) opponent->ball = newBall;
    ballScript = newBall->GetComponent<Ball>();
}

// A player's ball in the net (true, true) and an opponent's ball in another zone (false, false)
// both cost the player the point; the two mixed cases win it. With no ball script the hit counts
// as the opponent's.
void GameManager::CourtTriggered(bool net) {
    const bool playerHit = ballScript && ballScript->playerHit;
    // The last hitter loses at the net and wins everywhere else.
    if (net == playerHit)
        LosePoint();
    else
        WinPoint();
}

void GameManager::WinPoint() {
    // The first event of a rally decides its point; later ones (the zone, then the same ball landing as a
    // fireball) would count a point twice and could carry a score past the target.
    if (resetting || playerPoints >= pointsToWin) return;
    TraceCall(*this, "WinPoint");
    ++playerPoints;
    StartRoutine(CheckAndReset(true));
}

void GameManager::LosePoint() {
    if (resetting || opponentPoints >= pointsToWin) return;
    TraceCall(*this, "LosePoint");
    ++opponentPoints;
    StartRoutine(CheckAndReset(false));
}

void GameManager::FireBall() {
    TraceCall(*this, "FireBall");
    WinPoint();
    if (cameraMovement)
        cameraMovement->StartRoutine(cameraMovement->Shake(FIREBALL_SHAKE_DURATION, FIREBALL_SHAKE_AMOUNT));
}

void GameManager::Out() {
    LosePoint();
}

// Without match point, a lost point takes 0.75 + 0.5 + 0.17 + 0.25 + 1 + 1 seconds, about 3.67; a
// won one adds 0.15 for each confetti entry, and match point adds one more second. In a bonus
// round resetting stays true, so nothing more can score before the scene changes.
Routine GameManager::CheckAndReset(bool wonPoint) {
    resetting = true;
    if (bonus) {
        StartRoutine(BonusDone());
        co_return;
    }
    if (player) {
        const glm::vec3 p = player->GetTransform().Position();
        // Only x is reset, which sends the figure back to the middle of its own end at its present
        // height and depth.
        player->target = {0.0f, p.y, p.z};
        if (player->rangeCircle) player->rangeCircle->SetBool("Show", false);
    }
    if (opponent) {
        const glm::vec3 p = opponent->GetTransform().Position();
        opponent->target = {0.0f, p.y, p.z};
    }
    // An inactive ball no longer opens the player's hitting range, so it can't be struck during
    // the interval.
    if (ballScript && !ballScript->inactive) ballScript->inactive = true;

    co_await Wait(SETTLE_WAIT);
    if (cameraMovement && scoreCamTarget)
        cameraMovement->StartRoutine(
            cameraMovement->Switch(scoreCamTarget.Get(), SCORE_VIEW_DURATION, SCORE_VIEW_SMOOTH));
    co_await Wait(SCORE_VIEW_WAIT);

    if (wonPoint) {
        if (visitors) visitors->Cheer();
        for (auto& c : confetti) {
            if (c) c->SetActive(true);
            co_await Wait(CONFETTI_STEP);
        }
        if (playerPointsAnim) playerPointsAnim->SetTrigger("Effect");
        if (scorePointAudio) scorePointAudio->Play();
    } else {
        if (visitors) visitors->Disbelief();
        if (opponentPointsAnim) opponentPointsAnim->SetTrigger("Effect");
        if (losePointAudio) losePointAudio->Play();
    }
    co_await Wait(SCORE_EFFECT_WAIT);

    if (playerPointsLabel) playerPointsLabel->SetText(std::to_string(playerPoints));
    if (opponentPointsLabel) opponentPointsLabel->SetText(std::to_string(opponentPoints));
    if (auto* spawner = GetScene().FindComponent<PowerupBallSpawner>()) spawner->RandomSpawn();
    co_await Wait(LABEL_WAIT);

    // The finished match is tested before match point. With pointsToWin at 5, a score of 5 to 4
    // goes to Done, although the loser's 4 would also satisfy the match point test.
    if (playerPoints >= pointsToWin) {
        StartRoutine(Done(true));
    } else if (opponentPoints >= pointsToWin) {
        StartRoutine(Done(false));
    } else if (playerPoints == pointsToWin - 1 || opponentPoints == pointsToWin - 1) {
        co_await Wait(MATCH_POINT_LEAD);
        if (matchPoint) matchPoint->SetTrigger("Show");
        if (matchPointAudio) matchPointAudio->Play();
        co_await Wait(MATCH_POINT_HOLD);
    }
    co_await Wait(BEFORE_SERVE_WAIT);

    for (auto& c : confetti)
        if (c) c->SetActive(false);
    // The serve is prepared a second before points count again. An opponent's serve still has two
    // seconds of countdown left when resetting clears, so its ball enters a live rally.
    ChooseNextServer();
    co_await Wait(AFTER_SERVE_WAIT);
    resetting = false;
}

// While playerServe is true the next serve is the player's, and each turn flips it. Showing the
// bar is all a player's serve needs here, because the swipe itself calls Serve. With
// playerServeOnly the flag is left untouched.
void GameManager::ChooseNextServer() {
    if (playerServeOnly) {
        if (player) player->showBar = true;
    } else if (playerServe) {
        if (player) player->showBar = true;
        playerServe = false;
    } else {
        StartRoutine(OpponentServe());
        playerServe = true;
    }
}

Routine GameManager::OpponentServe() {
    TraceCall(*this, "OpponentServe");
    if (countDown) countDown->SetTrigger("Countdown");
    co_await Wait(COUNTDOWN_WAIT);
    if (!opponent) co_return;
    opponent->StartRoutine(opponent->JustHit());
    if (opponent->anim) opponent->anim->SetTrigger("Serve");
    co_await Wait(Player::SERVE_SWING_WAIT);
    // Serve has to come before HitBall, since it gives the opponent the ball to be struck.
    Serve();
    if (opponent) opponent->HitBall(true, opponentSpawnPos.Get());
}

Routine GameManager::Done(bool wonMatch) {
    TraceCall(*this, wonMatch ? "Done(true)" : "Done(false)");
    if (transition) transition->SetTrigger("transition");
    if (cameraZoom) cameraZoom->SetTrigger("zoom");
    co_await Wait(TRANSITION_WAIT);
    Object& record = GetScene().CreateObject("MatchInfo");
    auto& info = record.AddComponent<MatchInfo>();
    info.won = wonMatch;
    info.scoreText = std::to_string(playerPoints) + " - " + std::to_string(opponentPoints);
    // The record must be marked before the load, or it would go down with this scene and the
    // result with it.
    GetScene().DontDestroyOnLoad(record);
    GetEngine().Scenes().LoadScene(winScene);
}

// The panel's "Show" value doubles as the paused state, so the same call pauses and resumes.
void GameManager::Pause() {
    if (!pausePanel) return GetEngine().Log("GameManager has no pausePanel: the game does not pause");
    const bool show = !pausePanel->GetBool("Show");
    pausePanel->SetBool("Show", show);
    StartRoutine(Freeze(show));
}

Routine GameManager::Freeze(bool freeze) {
    if (!freeze) {
        GetEngine().SetTimeScale(1.0f);
        co_return;
    }
    co_await Wait(FREEZE_DELAY);
    // A resume inside the delay has already hidden the panel: time must keep running then.
    if (pausePanel && pausePanel->GetBool("Show")) GetEngine().SetTimeScale(0.0f);
}

// A stored 0 means the feature is on. Flipping it writes 1, shows the crossing-out line and
// returns false; without a change the stored value is only applied.
bool GameManager::ApplySwitch(const IntKey& key, bool change, Object* crossedOut) {
    SettingsStore& store = GetEngine().Store();
    int value = Read(store, key);
    if (change) {
        value = value == 0 ? 1 : 0;
        Write(store, key, value);
    }
    if (crossedOut) crossedOut->SetActive(value == 1);
    return value == 0;
}

void GameManager::SetAudio(bool change) {
    const bool on = ApplySwitch(KEY_AUDIO, change, audioLine.Get());
    GetEngine().SetListenerVolume(on ? 1.0f : 0.0f);
}

void GameManager::SetHaptic(bool change) {
    useHapticFeedback = ApplySwitch(KEY_HAPTIC, change, vibrateLine.Get());
}

void GameManager::SetColorScheme() {
    if (colorSchemes.empty()) return;
    // The list size is passed as the upper bound, so the index relies on Range leaving that bound
    // out.
    const ColorScheme& scheme = colorSchemes[static_cast<std::size_t>(
        GetEngine().GetRandom().Range(0, static_cast<int>(colorSchemes.size())))];
    if (floor) floor->color = scheme.floor;
    if (stadium) stadium->color = scheme.background;
    if (court) court->color = scheme.court;
}

void GameManager::CharacterSelection() {
    // Leaving from the pause panel must not carry stopped time into the shop.
    GetEngine().SetTimeScale(1.0f);
    GetEngine().Scenes().LoadScene("Player shop");
}

void GameManager::Home() {
    GetEngine().SetTimeScale(1.0f);
    GetEngine().Scenes().LoadScene(GetEngine().Scenes().CurrentIndex());
}

void GameManager::AddBonus() {
    // A hit after the round has ended (by a point event or by its last target) pays nothing.
    if (resetting) return;
    TraceCall(*this, "AddBonus");
    ++bonusDiamonds;
    if (scorePointAudio) scorePointAudio->Play();
    if (diamondsLabel && !diamondsLabel->GetObject().ActiveSelf()) diamondsLabel->GetObject().SetActive(true);
    // The round needs the stored value plus three hits: with 0 stored, the third hit ends it.
    // Player::Hit breaks the racket on the same count, one diamond earlier.
    if (bonusDiamonds < Read(GetEngine().Store(), KEY_BONUS_MAX) + 3) {
        StartRoutine(UpdateDiamondLabel());
        return;
    }
    // BonusDone doesn't set this flag itself, so it is set here to shut out hits and point events
    // during the popup.
    resetting = true;
    if (diamondsLabel) diamondsLabel->GetObject().SetActive(false);
    StartRoutine(BonusDone());
}

Routine GameManager::UpdateDiamondLabel() {
    if (diamondLabelAnim) diamondLabelAnim->SetTrigger("Play");
    co_await Wait(SCORE_EFFECT_WAIT);
    if (diamondsLabel) diamondsLabel->SetText(std::to_string(bonusDiamonds));
}

Routine GameManager::BonusDone() {
    // Diamonds are added to the saved total once, even if the routine is started a second time.
    if (bonusBanked) co_return;
    bonusBanked = true;
    TraceCall(*this, "BonusDone");
    SettingsStore& store = GetEngine().Store();
    Write(store, KEY_DIAMONDS, Read(store, KEY_DIAMONDS) + bonusDiamonds);
    if (bonuspopupLabel) bonuspopupLabel->SetText("+" + std::to_string(bonusDiamonds));
    const int bonusMax = Read(store, KEY_BONUS_MAX);
    // Each finished round raises the next one's target by one, whether or not all targets were
    // hit. With maxBonusTargets at 10 the stored value stops at 7, which asks for 7 + 3 = 10 hits.
    if (bonusMax < maxBonusTargets - 3) Write(store, KEY_BONUS_MAX, bonusMax + 1);
    if (bonuspopup) bonuspopup->SetTrigger("Play");
    co_await Wait(BONUS_POPUP_WAIT);
    if (transition) transition->SetTrigger("transition");
    co_await Wait(TRANSITION_WAIT);
    GetEngine().Scenes().LoadScene(0);
}

}  // namespace kolibri
