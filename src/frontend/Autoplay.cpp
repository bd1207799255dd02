/*
 * Turns what the scene shows into queued pointer events, at most one per frame. BeforeFrame first
 * plays out any gesture under way, then looks up the player and result screen and lets PlayRally
 * or PlayResult decide on the next one. An active player takes precedence over the result screen.
 * Decisions last over several frames in member state, which NewScene resets when the scene's name
 * changes.
 */
#include "frontend/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "match/Player.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "progression/DanceScene.h"

namespace kolibri {

namespace {
constexpr glm::vec2 TOUCH_POINT{0.5f, 0.7f};  // where on the screen the bot puts its finger in a rally
constexpr glm::vec2 TAP_POINT{0.5f, 0.5f};    // where it taps to go on from a result
constexpr float SWIPE_MARGIN = 8.0f;          // pixels beyond the drag distance
}  // namespace

void Autoplay::BeforeFrame(Engine& engine) {
    if (engine.Scenes().CurrentName() != scene) {
        scene = engine.Scenes().CurrentName();
        NewScene();
    }
    Input& input = engine.GetInput();
    // No new decision is made until the gesture is used up, so a swipe or tap is never mixed with
    // another.
    if (!gesture.empty()) {
        input.Queue(gesture.front());
        gesture.pop_front();
        return;
    }
    LookUp(engine.GetScene());
    if (player && player->IsActiveAndEnabled()) {
        PlayRally(engine, *player);
        return;
    }
    if (result) PlayResult(engine, *result);
}

void Autoplay::LookUp(const Scene& live) {
    if (live.Revision() == lookedAt) return;
    lookedAt = live.Revision();
    player = live.FindComponent<Player>();
    result = live.FindComponent<DanceScene>();
}

void Autoplay::NewScene() {
    gesture.clear();
    decided = false;
    serveTarget = -1.0f;
    lastFill = -1.0f;
    thinking = -1.0;
    tapped = false;
    pressed = false;
}

void Autoplay::PlayRally(Engine& engine, const Player& player) {
    // Leaving this state clears decided, so the next opening rolls a new miss and delay.
    if (!player.rangeCircle || !player.rangeCircle->GetBool("Show") || !player.shoot || player.canShoot) {
        decided = false;
        return;
    }
    bool press = false;
    if (player.showBar && player.indicatorFill) {
        if (serveTarget < 0.0f) serveTarget = Uniform(skill.serveFillMin, skill.serveFillMax);
        const float fill = player.indicatorFill->FillAmount();
        // The bar moves in steps and may skip the exact target: going from 0.48 to 0.53 crosses
        // 0.5. Min and max make it work for a falling bar too.
        const bool crossed = lastFill >= 0.0f && (std::min(lastFill, fill) <= serveTarget &&
                                                  serveTarget <= std::max(lastFill, fill));
        lastFill = fill;
        // A target close to full might never be crossed between two frames, so a nearly full bar
        // is enough.
        press = crossed || (serveTarget >= 0.99f && fill >= 0.99f);
    } else {
        if (!decided) {
            decided = true;
            missing = Uniform(0.0f, 1.0f) < skill.missChance;
            // The 0.999 gives the highest delay its share after truncation: a maximum of 4 yields
            // 0 to 4.
            delay = static_cast<int>(Uniform(0.0f, static_cast<float>(skill.maxReactionFrames) + 0.999f));
        }
        // A delay of 2 presses on the third check. A miss holds until decided is cleared.
        press = !missing && delay-- <= 0;
    }
    if (!press) return;

    const float range = player.moveRange * skill.aimFraction;
    const float aimX = Uniform(-range, range);
    const float dx = player.swipeSensitivity != 0.0f ? -aimX / player.swipeSensitivity : 0.0f;
    const float reach = player.dragDistance + SWIPE_MARGIN;
    // Makes the swipe longer than the drag distance whatever its slant: reach 50 with dx 30 gives
    // dy 41. If dx alone exceeds reach, the clamp keeps the root valid.
    const float dy = std::sqrt(std::max(0.0f, reach * reach - dx * dx)) + 1.0f;
    const glm::vec2 start = TOUCH_POINT * engine.GetInput().ScreenSize();
    const glm::vec2 end = start + glm::vec2(dx, -dy);
    // The press goes out in this frame; Move and Up follow in the next two.
    engine.GetInput().Queue({PointerEvent::Kind::Down, start});
    Gesture({{PointerEvent::Kind::Move, end}, {PointerEvent::Kind::Up, end}});
    serveTarget = -1.0f;
    lastFill = -1.0f;
}

void Autoplay::PlayResult(Engine& engine, const DanceScene& result) {
    if (result.bonusButton && result.bonusButton->ActiveInHierarchy()) {
        if (pressed || !Thought(engine)) return;
        pressed = true;
        Click(engine, *result.bonusButton);
        return;
    }
    // Until the bar is full a tap moves on; the bot sometimes just waits for the bar.
    if (tapped || result.continued || !Thought(engine)) return;
    tapped = true;
    const glm::vec2 at = TAP_POINT * engine.GetInput().ScreenSize();
    Gesture({{PointerEvent::Kind::Down, at}, {PointerEvent::Kind::Up, at}});
}

// The first call sets a deadline and later calls compare with it: at time 10 with a draw of 1.5 it
// turns true from 11.5. Passing it resets thinking, so the next action gets its own pause.
bool Autoplay::Thought(Engine& engine) {
    const double now = engine.GetTime().Now();
    if (thinking < 0.0) thinking = now + Uniform(skill.thinkMin, skill.thinkMax);
    if (now < thinking) return false;
    thinking = -1.0;
    return true;
}

void Autoplay::Click(Engine& engine, Object& button) {
    const glm::vec2 screen = engine.GetInput().ScreenSize();
    const UiLayout layout = UiLayout::Compute(engine.GetScene(), screen);
    const UiNode* node = layout.Find(button);
    if (!node) return;
    const glm::vec2 at = node->ToScreen(node->rect.Center());
    Gesture({{PointerEvent::Kind::Down, at}, {PointerEvent::Kind::Up, at}});
}

}  // namespace kolibri
