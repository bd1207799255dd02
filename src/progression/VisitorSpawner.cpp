/*
 * Start walks the row anchors, rolls for each seat whether it stays empty, and gives each
 * spectator it creates its own clip variant, speeds, materials, hat and size. Awake has to run
 * first, because it sets the chance that Start rolls against. The body animators collected while
 * seating are the only link to the later reactions: Cheer and Disbelief run through them in React
 * and then play their sound. Draws all come from the engine's one random generator, so adding,
 * dropping or reordering one changes the stands that a seed produces.
 */
#include "progression/VisitorSpawner.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/TraceCall.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/Visitor.h"

namespace kolibri {

namespace {
constexpr int TROUSERS_SLOT = 0;
constexpr int SHIRT_SLOT = 1;
constexpr int SKIN_SLOT = 2;
constexpr int SHOES_SLOT = 3;

// The rightmost factor acts first: roll about z, then pitch about x, then yaw about y. Angles come
// in degrees.
glm::quat FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// One entry drawn from a list; an empty list draws nothing and leaves what the template has.
const MaterialRef* Pick(Random& random, const std::vector<MaterialRef>& list) {
    if (list.empty()) return nullptr;
    // The integer Range leaves out its upper end, so the size itself is never drawn. The pointer
    // leads into the caller's list and holds only while that list is unchanged.
    return &list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// A null material keeps the slot as it is. A short list grows as needed: putting shoes (3) into a
// list of one makes it four long, with default entries in between.
void PutSlot(std::vector<MaterialRef>& slots, int index, const MaterialRef* material) {
    if (!material) return;
    const auto slot = static_cast<std::size_t>(index);
    if (slots.size() <= slot) slots.resize(slot + 1);
    slots[slot] = *material;
}
}  // namespace

void VisitorSpawner::Awake() {
    // A saved number of 0 gives 2, so about half the seats are empty; 3 gives 8, so about one in
    // eight is.
    visitorChance = 2 * Read(GetEngine().Store(), KEY_TOURNAMENT_MATCH_NUMBER) + 2;
}

void VisitorSpawner::Start() {
    // Checked once here, so a missing template costs one log line and no attempts at seating.
    if (!GetEngine().GetResources().LoadJson(visitor.path)) {
        GetEngine().Log(MISSING_VISITOR_WARNING);
        return;
    }
    const int perRow = SeatsPerRow();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r]) continue;
        const glm::vec3 start = rows[r]->GetTransform().Position();
        // Odd rows get one seat fewer: 10 per row gives 10, 9, 10. An unset row is skipped but
        // still counts for this alternation.
        const int seats = perRow - static_cast<int>(r % 2);
        // A full scene (more seats than it can hold) has said so once; the rest stay empty.
        for (int j = 0; j < seats; ++j)
            if (!Seat(start, j)) return;
    }
}

int VisitorSpawner::SeatsPerRow() const {
    if (rows.empty()) return numRow;
    // The stands take at most a share of what the scene can hold, so that the match keeps room for its own.
    const std::size_t perVisitor = std::max<std::size_t>(1, GetEngine().Scenes().TemplateSize(visitor));
    // Each division rounds down. If a scene held 8000 objects, 10 objects per spectator and 4 rows
    // would give 8000 / 4 / 10 / 4 = 50 seats per row. The early return above keeps the row count
    // from being zero.
    const std::size_t fits = MAX_SCENE_OBJECTS / CROWD_SHARE_OF_SCENE / perVisitor / rows.size();
    // The sign is tested before the cast, which would turn a negative number into a huge one. Zero
    // or less passes through and seats nobody.
    if (numRow <= 0 || static_cast<std::size_t>(numRow) <= fits) return numRow;
    GetEngine().Log("The stands seat at most " + std::to_string(fits) + " per row, not " +
                    std::to_string(numRow));
    return static_cast<int>(fits);
}

bool VisitorSpawner::Seat(glm::vec3 rowStart, int seat) {
    Random& random = GetEngine().GetRandom();
    if (random.Range(0, visitorChance) == 0) return true;  // an empty seat
    const bool kid = random.Range(0, 2) == 0;
    glm::vec3 at = rowStart;
    if (kid) at.y += kidOffset;
    // Seats run towards negative x, and each is measured from the row's start, so the random
    // shifts do not add up along the row.
    at.x = rowStart.x - space * static_cast<float>(seat) + random.Range(-randomPos, randomPos);
    Object* spectator = GetEngine().Scenes().Instantiate(visitor, at, FromEuler(rotation));
    if (!spectator) return false;
    Visitor* parts = spectator->GetComponent<Visitor>();
    // The draws keep their order even where the template lacks a part, so a seed always fills the same seats.
    const int type = random.Range(0, IDLE_TYPES);
    const float bodySpeed = random.Range(MIN_BODY_SPEED, MAX_BODY_SPEED);
    if (parts && parts->anim) {
        parts->anim->SetInteger("Type", type);
        parts->anim->SetSpeed(bodySpeed);
        anims.emplace_back(parts->anim.Get());
    }
    const float eyesSpeed = random.Range(MIN_EYES_SPEED, MAX_EYES_SPEED);
    if (parts && parts->eyes) parts->eyes->SetSpeed(eyesSpeed);
    const MaterialRef* trousers = Pick(random, pants);
    const MaterialRef* shirt = Pick(random, shirts);
    const MaterialRef* skin = Pick(random, skinTones);
    const MaterialRef* shoe = Pick(random, shoes);
    if (parts && parts->rend) {
        std::vector<MaterialRef>& slots = parts->rend->materials;
        PutSlot(slots, TROUSERS_SLOT, trousers);
        PutSlot(slots, SHIRT_SLOT, shirt);
        PutSlot(slots, SKIN_SLOT, skin);
        PutSlot(slots, SHOES_SLOT, shoe);
    }
    const MaterialRef* hatMaterial = Pick(random, hats);
    // One in three wears the hat; its material is drawn and set even when it stays hidden.
    const bool wearsHat = random.Range(0, HAT_ONE_IN) == 0;
    if (parts && parts->hat) {
        if (hatMaterial)
            if (auto* renderer = parts->hat->GetComponent<MeshRenderer>())
                renderer->SetMaterial(*hatMaterial);
        parts->hat->SetActive(wearsHat);
    }
    if (kid) {
        Transform& t = spectator->GetTransform();
        t.SetLocalScale(t.LocalScale() * kidSize);
    }
    return true;
}

void VisitorSpawner::Cheer() {
    TraceCall(*this, "Cheer");
    React("CheeringType", "Cheer");
    if (cheerAudio) cheerAudio->Play();
}

void VisitorSpawner::Disbelief() {
    TraceCall(*this, "Disbelief");
    React("SadType", "Sad");
    if (sadAudio) sadAudio->Play();
}

void VisitorSpawner::React(const char* parameter, const char* trigger) {
    Random& random = GetEngine().GetRandom();
    for (const Ref<Animator>& anim : anims) {
        // Drawn before the null test, so an animator that has gone does not shift the variants of
        // those after it. The results are 0, 0.5 and 1.
        const float type = static_cast<float>(random.Range(0, REACTION_TYPES)) * REACTION_STEP;
        if (!anim) continue;
        anim->SetFloat(parameter, type);
        anim->SetTrigger(trigger);
    }
}

}  // namespace kolibri
