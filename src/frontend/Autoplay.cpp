#include "frontend/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "match/Player.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

namespace kolibri {

namespace {
constexpr glm::vec2 TOUCH_POINT{0.5f, 0.7f};  // where on the screen the bot puts its finger
constexpr float SWIPE_MARGIN = 8.0f;          // pixels beyond the drag distance
}  // namespace

void Autoplay::BeforeFrame(Engine& engine) {
    Input& input = engine.GetInput();
    if (phase == Phase::Pressed) {
        input.Queue({PointerEvent::Kind::Move, start + swipe});
        phase = Phase::Swiped;
        return;
    }
    if (phase == Phase::Swiped) {
        input.Queue({PointerEvent::Kind::Up, start + swipe});
        phase = Phase::Idle;
        return;
    }
    const Player* player = engine.GetScene().FindComponent<Player>();
    if (!player || !player->rangeCircle || !player->rangeCircle->GetBool("Show") || !player->shoot ||
        player->canShoot) {
        decided = false;
        return;
    }
    bool press = false;
    if (player->showBar && player->indicatorFill) {
        if (serveTarget < 0.0f) serveTarget = Uniform(skill.serveFillMin, skill.serveFillMax);
        const float fill = player->indicatorFill->FillAmount();
        const bool crossed = lastFill >= 0.0f && (std::min(lastFill, fill) <= serveTarget &&
                                                  serveTarget <= std::max(lastFill, fill));
        lastFill = fill;
        press = crossed || (serveTarget >= 0.99f && fill >= 0.99f);
    } else {
        if (!decided) {
            decided = true;
            missing = Uniform(0.0f, 1.0f) < skill.missChance;
            delay = static_cast<int>(Uniform(0.0f, static_cast<float>(skill.maxReactionFrames) + 0.999f));
        }
        press = !missing && delay-- <= 0;
    }
    if (!press) return;

    const float range = player->moveRange * skill.aimFraction;
    const float aimX = Uniform(-range, range);
    const float dx = player->swipeSensitivity != 0.0f ? -aimX / player->swipeSensitivity : 0.0f;
    const float reach = player->dragDistance + SWIPE_MARGIN;
    const float dy = std::sqrt(std::max(0.0f, reach * reach - dx * dx)) + 1.0f;
    start = TOUCH_POINT * input.ScreenSize();
    swipe = {dx, -dy};
    input.Queue({PointerEvent::Kind::Down, start});
    phase = Phase::Pressed;
    serveTarget = -1.0f;
    lastFill = -1.0f;
}

}  // namespace kolibri
