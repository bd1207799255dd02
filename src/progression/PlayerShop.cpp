/*
 * Stands up a row of dressed figures at the start and lets `current` say which one is in view.
 * Swipes and arrow buttons go through ChangeCharacter, which calls UpdateCamera to refresh the
 * texts, buttons and camera target, and Update then glides the holder towards that target.
 * Ownership, balance and the chosen character live in the settings store and are read again
 * whenever they are needed. Awake has to set the prefab path before Start builds the row.
 */
#include "progression/PlayerShop.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/core/Engine.h"
#include "platform/core/TraceCall.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "progression/ModifyOutfit.h"
#include "progression/Outfit.h"
#include "progression/ShowObject.h"

namespace kolibri {

namespace {
constexpr int FIRST_SCENE = 0;

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Steps at most maxStep and lands exactly on the target instead of overshooting: from x 0 to 2
// with a step of 0.5 it returns 0.5, and from 1.8 it returns 2. The zero test also keeps the
// division below from running on equal points.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

// Walks the figure and all its descendants with an explicit stack, so emitters nested at any depth
// are stopped.
void StopParticles(Object& figure) {
    std::vector<Object*> stack{&figure};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (auto* particles = o->GetComponent<Particles>()) particles->Stop();
        for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetObject());
    }
}
}  // namespace

void PlayerShop::Awake() {
    playerPrefab = {PLAYER_PREFAB_PATH};
    if (!GetEngine().GetResources().LoadJson(playerPrefab.path)) GetEngine().Log(MISSING_PREFAB_WARNING);
}

void PlayerShop::Start() {
    BuildMannequins();
    // A saved choice outside the mannequins shows the nearest one; the key itself is left as it is until
    // the player chooses.
    current = std::clamp(Read(GetEngine().Store(), KEY_PLAYER), 0, std::max(mannequinCount - 1, 0));
    UpdateCamera();
    // The camera starts on the chosen mannequin; without this it would glide there from its scene
    // position.
    if (cameraHolder) cameraHolder->GetTransform().SetPosition(camTarget);
    UpdateDiamondsLabel();
}

void PlayerShop::BuildMannequins() {
    Resources& resources = GetEngine().GetResources();
    if (!resources.LoadJson(playerPrefab.path)) return;
    glm::vec3 p(0.0f);
    // The count doubles as the next outfit number, so numbering must start at 0 without gaps: if
    // Player_5 is missing, Player_6 is never reached.
    while (auto outfit = LoadOutfit(resources, PlayerOutfitName(mannequinCount))) {
        Object* figure = GetEngine().Scenes().Instantiate(playerPrefab, p);
        if (!figure) break;
        if (auto* animator = figure->GetComponent<Animator>()) animator->SetController(idle);
        // A mannequin only stands there: no running to balls, no serve bar.
        if (Component* player = figure->GetComponent("Player")) player->SetEnabled(false);
        StopParticles(*figure);
        if (auto* modify = figure->GetComponent<ModifyOutfit>()) {
            // Set directly because Initialize would load an opponent's outfit.
            modify->outfit = std::move(outfit);
            modify->SetOutfit(false);
        }
        ++mannequinCount;
        p.x += dist;
    }
    if (mannequinCount == 0) GetEngine().Log(NO_OUTFITS_WARNING);
}

// Zero is a valid price; an empty result means the character is not for sale, which both hides the
// unlock button and makes Unlock refuse.
std::optional<int> PlayerShop::Price(int index) const {
    if (index < 0 || index >= static_cast<int>(characters.size())) return std::nullopt;
    const int price = characters[static_cast<std::size_t>(index)].price;
    if (price < 0) return std::nullopt;  // a negative price would pay the buyer
    return price;
}

// Characters 0 to 3 count as owned without a look at the store; from 4 on the saved key must be
// exactly 1.
bool PlayerShop::Owned(int index) const {
    if (index <= LAST_FREE_CHARACTER) return true;
    return Read(GetEngine().Store(), UnlockedKey(index)) == 1;
}

void PlayerShop::UpdateCamera() {
    camTarget = glm::vec3(dist * static_cast<float>(current), 0.0f, 0.0f);
    const bool inRange = current < static_cast<int>(characters.size());
    SetText(nameLabel, inRange ? characters[static_cast<std::size_t>(current)].name : "");
    const std::optional<int> price = Price(current);
    SetText(priceLabel, price ? std::to_string(*price) : "");
    const bool any = mannequinCount > 0;
    const bool owned = any && Owned(current);
    // A locked character without a price shows neither button.
    Show(unlockButton, any && !owned && price.has_value());
    Show(selectButton, owned);
    Show(leftButton, current > 0);
    // With no mannequins this compares 0 with -1, so the arrow stays hidden.
    Show(rightButton, current < mannequinCount - 1);
}

void PlayerShop::UpdateDiamondsLabel() {
    SetText(diamonds, std::to_string(Read(GetEngine().Store(), KEY_DIAMONDS)));
}

void PlayerShop::Update() {
    if (cameraHolder) {
        Transform& t = cameraHolder->GetTransform();
        const float dt = static_cast<float>(GetEngine().GetTime().DeltaTime());
        t.SetPosition(MoveTowards(t.Position(), camTarget, transitionSpeed * dt));
    }
    if (GetEngine().GetInput().BackPressed()) {
        Back();
        // The shop is being left, so no swipe is handled in this frame.
        return;
    }
    Swipe();
}

void PlayerShop::Swipe() {
    const Input& input = GetEngine().GetInput();
    const float x = input.PointerPosition().x;
    const double now = GetEngine().GetTime().Now();
    // Only a press with a touch down arms a swipe. canSwitch then allows one change per press, and
    // it is cleared by either a change or a timeout.
    if (input.TouchCount() > 0 && input.PointerPressed()) {
        startPos = x;
        startTime = now;
        canSwitch = true;
        return;
    }
    if (!input.PointerHeld() || !canSwitch) return;
    if (now - startTime > maxDragTime) {
        canSwitch = false;  // too slow for a swipe
    } else if (std::abs(startPos - x) > dragDistance) {
        // Dragging left brings the next character: from 300 to 230 is 70, over the default 60, and
        // x is below startPos, so true is passed.
        ChangeCharacter(x < startPos);
        canSwitch = false;
    }
}

void PlayerShop::ChangeCharacter(bool left) {
    TraceCall(*this, left ? "ChangeCharacter(true)" : "ChangeCharacter(false)");
    if (!left && current <= 0) return;
    if (left && current >= mannequinCount - 1) return;
    current += left ? 1 : -1;
    UpdateCamera();
}

void PlayerShop::Unlock() {
    TraceCall(*this, "Unlock");
    const std::optional<int> price = Price(current);
    // Repeats the conditions behind the button, so a call that arrives while it is hidden spends
    // nothing and an owned character is not paid for twice.
    if (mannequinCount == 0 || !price || Owned(current)) return;
    SettingsStore& store = GetEngine().Store();
    const int balance = Read(store, KEY_DIAMONDS);
    if (balance < *price) return;
    // Nothing is written until every check has passed. A price of 200 from a balance of 250 leaves
    // 50, and the bought character also becomes the chosen one while the shop stays open.
    Write(store, KEY_DIAMONDS, balance - *price);
    Write(store, UnlockedKey(current), 1);
    Write(store, KEY_PLAYER, current);
    // Must follow the writes, because the buttons are decided from the stored unlock key.
    UpdateCamera();
    UpdateDiamondsLabel();
}

void PlayerShop::Select() {
    TraceCall(*this, "Select");
    if (mannequinCount == 0 || !Owned(current)) return;
    Write(GetEngine().Store(), KEY_PLAYER, current);
    Leave();
}

void PlayerShop::Back() {
    TraceCall(*this, "Back");
    Leave();
}

void PlayerShop::Leave() {
    GetEngine().Scenes().LoadScene(FIRST_SCENE);
}

}  // namespace kolibri
