/*
 * Turns an outfit record into what a figure visibly wears. Awake picks the record from a saved key
 * and Initialize from the number it is given, and both then call SetOutfit; other code may fill
 * `outfit` itself and call SetOutfit directly. Dressing can be repeated, because hats are first
 * put back to their remembered homes instead of being moved on from where the last run left them.
 */
#include "progression/ModifyOutfit.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/ShowObject.h"

namespace kolibri {

namespace {
// A negative index means the figure has no such slot and is skipped. An index past the end grows
// the list: with two entries and index 3 it becomes four long, and slot 2 stays empty.
void PutSlot(std::vector<MaterialRef>& list, int index, const MaterialRef& material) {
    if (index < 0) return;
    const auto slot = static_cast<std::size_t>(index);
    if (slot >= list.size()) list.resize(slot + 1);
    list[slot] = material;
}

}  // namespace

void ModifyOutfit::Awake() {
    if (dontUpdateOnAwake) return;
    const SettingsStore& store = GetEngine().Store();
    const std::string name =
        player ? PlayerOutfitName(Read(store, KEY_PLAYER)) : OpponentOutfitName(Read(store, KEY_MATCH));
    outfit = LoadOutfit(GetEngine().GetResources(), name);
    SetOutfit(false);
}

void ModifyOutfit::Initialize(int index) {
    outfit = LoadOutfit(GetEngine().GetResources(), OpponentOutfitName(index));
    SetOutfit(false);
}

void ModifyOutfit::SetOutfit(bool editor) {
    if (!outfit) return;
    DressBody();
    for (std::size_t i = 0; i < hair.size(); ++i) {
        if (!hair[i]) continue;
        if (auto* renderer = hair[i]->GetComponent<MeshRenderer>()) renderer->SetMaterial(outfit->hair);
        // Exactly one hairstyle can match, and a type of -1 equals no index, so every style is
        // hidden.
        hair[i]->SetActive(static_cast<int>(i) == outfit->hairType);
    }
    // A skirt is cut from the outfit's trousers.
    if (skirt)
        if (auto* renderer = skirt->GetComponent<MeshRenderer>()) renderer->SetMaterial(outfit->pants);
    Show(skirt, outfit->female);
    DressHats(editor);
    Show(glasses, outfit->glasses);
}

void ModifyOutfit::DressBody() const {
    // The renderer's slot list is the figure's own; the materials in it are shared by every wearer.
    if (character) {
        std::vector<MaterialRef> list = character->materials;
        PutSlot(list, rendererPantsIndex, outfit->pants);
        PutSlot(list, rendererShirtIndex, outfit->shirt);
        PutSlot(list, rendererSkinIndex, outfit->skin);
        PutSlot(list, rendererShoesIndex, outfit->shoes);
        character->materials = std::move(list);
    }
    if (racket) racket->SetMaterial(outfit->racket);
}

void ModifyOutfit::DressHats(bool editor) {
    for (std::size_t i = 0; i < hatRenderers.size(); ++i) {
        Object* hat = i < hats.size() ? hats[i].Get() : nullptr;
        // Going home first keeps the forward shift below from adding up: a female outfit applied
        // twice leaves the hat 0.06 ahead, not 0.12.
        if (hat && !editor) hat->GetTransform().SetLocalPosition(HatHome(i));
        if (static_cast<int>(i) != outfit->hatType) {
            if (hat) hat->SetActive(false);
            continue;
        }
        if (hatRenderers[i]) hatRenderers[i]->SetMaterial(outfit->hatMat);
        if (!hat) continue;
        hat->SetActive(true);
        if (outfit->female && !editor) {
            Transform& t = hat->GetTransform();
            t.SetPosition(t.Position() + t.Forward() * FEMALE_HAT_FORWARD);
        }
    }
}

glm::vec3 ModifyOutfit::HatHome(std::size_t i) {
    if (hatHomes.size() <= i) hatHomes.resize(i + 1);
    // Recorded on the first call only, so it must run before the hat is shifted. It dereferences
    // hats[i], so the caller has to check that the hat exists.
    if (!hatHomes[i]) hatHomes[i] = hats[i]->GetTransform().LocalPosition();
    return *hatHomes[i];
}

}  // namespace kolibri
