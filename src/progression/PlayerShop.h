// The character shop: one mannequin per playable outfit side by side, a camera that glides between them on
// a swipe or an arrow button, the character's name and price, the diamond balance, buying and choosing.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefab.h"
#include "progression/Character.h"

namespace kolibri {

class Label;

class PlayerShop : public Component {
  public:
    static constexpr const char* PLAYER_PREFAB_PATH = "Character prefabs/Player base prefab";
    static constexpr const char* MISSING_PREFAB_WARNING = "No player prefab in resources";
    static constexpr const char* NO_OUTFITS_WARNING = "No player outfits in resources";
    // Characters up to this index are free; every later one is bought once.
    static constexpr int LAST_FREE_CHARACTER = 3;

    std::vector<Character> characters;
    std::string idle = "mannequin";  // the animation controller every mannequin gets
    Ref<Label> nameLabel;
    Ref<Label> priceLabel;
    Ref<Label> diamonds;
    float dist = 2.0f;
    float maxDragTime = 0.5f;
    float dragDistance = 60.0f;
    Ref<Object> cameraHolder;
    float transitionSpeed = 8.0f;
    Ref<Object> rightButton;
    Ref<Object> leftButton;
    Ref<Object> unlockButton;
    // Shown only while the character in view may be chosen: free or bought.
    Ref<Object> selectButton;

    // Run-time state.
    int current = 0;
    int mannequinCount = 0;
    glm::vec3 camTarget{0.0f};
    float startPos = 0.0f;
    double startTime = 0.0;
    bool canSwitch = false;
    Prefab playerPrefab;

    template <class F>
    void Fields(F& f) {
        f("characters", characters);
        f("idle", idle);
        f("nameLabel", nameLabel);
        f("priceLabel", priceLabel);
        f("diamonds", diamonds);
        f("dist", dist);
        f("maxDragTime", maxDragTime);
        f("dragDistance", dragDistance);
        f("cameraHolder", cameraHolder);
        f("transitionSpeed", transitionSpeed);
        f("rightButton", rightButton);
        f("leftButton", leftButton);
        f("unlockButton", unlockButton);
        f("selectButton", selectButton);
    }

    static void Methods(MethodTable<PlayerShop>& m) {
        m("ChangeCharacter", &PlayerShop::ChangeCharacter);
        m("Unlock", &PlayerShop::Unlock);
        m("Select", &PlayerShop::Select);
        m("Back", &PlayerShop::Back);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    // `left` true brings the next mannequin (index + 1), false the previous one.
    void ChangeCharacter(bool left);
    // Buys the character in view; refused without a price, with too few diamonds, or when it is not locked.
    void Unlock();
    // Chooses the character in view and leaves the shop; a locked character is never chosen.
    void Select();
    // Leaves the shop without choosing.
    void Back();
    void UpdateCamera();
    void UpdateDiamondsLabel();

    // The price of a character for sale; none for an index the scene's list does not describe.
    std::optional<int> Price(int index) const;
    bool Owned(int index) const;

  private:
    void BuildMannequins();
    void Swipe();
    void Leave();
};

}  // namespace kolibri
