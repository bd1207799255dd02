// The look of a human figure as a data asset: materials per body part and racket, and which hat, hairstyle,
// glasses and skirt it wears. Playable characters are "Player_" + number, opponents "Outfit_" + number.
#pragma once

#include <optional>
#include <string>

#include "platform/data/Material.h"

namespace kolibri {

class Resources;

struct Outfit {
    // A hat or hairstyle index that matches no object shows none.
    static constexpr int NONE = -1;

    int hatType = NONE;
    bool glasses = false;
    bool female = false;
    int hairType = NONE;
    // An empty material clears its slot.
    MaterialRef skin;
    MaterialRef hatMat;
    MaterialRef shirt;
    MaterialRef pants;
    MaterialRef shoes;
    MaterialRef racket;
    MaterialRef hair;
};

// Resource names of the outfits; the number is plain decimal.
std::string PlayerOutfitName(int character);
std::string OpponentOutfitName(int number);

// The outfit stored under a resource name, or nullopt when there is none. A material is either a material
// resource path or an inline colour [r, g, b, a]; inline colours become shared materials named
// "<outfit>/<field>". Malformed outfit data throws DataError.
std::optional<Outfit> LoadOutfit(Resources& resources, const std::string& name);

}  // namespace kolibri
