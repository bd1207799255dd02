// Dresses a human figure in an outfit: body slot materials, racket, hairstyle, hat, glasses and skirt.
// On wake the player's figure wears the chosen character, an opponent the outfit of the next match.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "progression/Outfit.h"

namespace kolibri {

class ModifyOutfit : public Component {
  public:
    // How far a female outfit's hat sits forward of its template place, along the hat's own forward axis.
    static constexpr float FEMALE_HAT_FORWARD = 0.06f;

    // The applied outfit; set by code (Initialize, the shop), empty when none was found.
    std::optional<Outfit> outfit;
    Ref<MeshRenderer> character;
    Ref<MeshRenderer> racket;
    std::vector<Ref<MeshRenderer>> hatRenderers;
    std::vector<Ref<Object>> hats;
    Ref<Object> glasses;
    std::vector<Ref<Object>> hair;
    Ref<Object> skirt;
    int rendererPantsIndex = 0;
    int rendererShirtIndex = 1;
    int rendererSkinIndex = 2;
    int rendererShoesIndex = 3;
    bool player = false;
    bool dontUpdateOnAwake = false;

    template <class F>
    void Fields(F& f) {
        f("character", character);
        f("racket", racket);
        f("hatRenderers", hatRenderers);
        f("hats", hats);
        f("glasses", glasses);
        f("hair", hair);
        f("skirt", skirt);
        f("rendererPantsIndex", rendererPantsIndex);
        f("rendererShirtIndex", rendererShirtIndex);
        f("rendererSkinIndex", rendererSkinIndex);
        f("rendererShoesIndex", rendererShoesIndex);
        f("player", player);
        f("dontUpdateOnAwake", dontUpdateOnAwake);
    }

    void Awake() override;

    // Dresses the figure in opponent outfit "Outfit_" + index (the bracket figures).
    void Initialize(int index);
    // Applies `outfit`; nothing changes when it is empty. `editor` leaves the hats where they stand.
    void SetOutfit(bool editor);

  private:
    void DressBody() const;
    void DressHats(bool editor);
    glm::vec3 HatHome(std::size_t i);

    // The local place the template gives each hat, taken before the first dressing moves it.
    std::vector<std::optional<glm::vec3>> hatHomes;
};

}  // namespace kolibri
