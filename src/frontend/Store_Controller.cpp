/*
 * Switches the store between its gem and coin views by setting each image and view directly, so a
 * repeated press changes nothing. References left unset are skipped by Show.
 */
#include "frontend/Store_Controller.h"

#include "frontend/Show.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

// Opens on the gem view, the same state GemButton leaves.
void Store_Controller::Start() {
    Show(Coin_view, false);
    Show(Gem_view, true);
    Show(Gems_Off_Image, false);
    Show(Coins_On_Image, false);
    Show(Gems_On_Image, false);
    Show(Coins_Pressed_Image, false);
    Show(Coins_Off_Image, true);
    Show(Gems_Pressed_Image, true);
}

void Store_Controller::GemButton() {
    Show(Coins_Off_Image, true);
    Show(Coins_On_Image, false);
    Show(Coins_Pressed_Image, false);
    Show(Gems_Pressed_Image, true);
    Show(Gems_Off_Image, false);
    Show(Gem_view, true);
    Show(Coin_view, false);
}

// Mirrors GemButton with the two currencies exchanged.
void Store_Controller::CoinButton() {
    Show(Gems_On_Image, false);
    Show(Gems_Off_Image, true);
    Show(Gems_Pressed_Image, false);
    Show(Coins_Pressed_Image, true);
    Show(Coins_Off_Image, false);
    Show(Coin_view, true);
    Show(Gem_view, false);
}

// Only logs; the view changes through the two button methods.
void Store_Controller::OnPointerDown(const UiPointerEvent&) {
    GetEngine().Log("from pointer down");
}

}  // namespace kolibri
