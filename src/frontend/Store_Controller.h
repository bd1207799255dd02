// The store's gem and coin tabs: each tab button shows its view and sets the tabs' on, pressed and off
// images. A press on the tab bar itself only writes a debug line.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPointerHandler.h"

namespace kolibri {

class Store_Controller : public Component, public UiPointerHandler {
  public:
    Ref<Object> Coin_view, Gem_view;
    Ref<Object> Gems_On_Image, Gems_Pressed_Image, Gems_Off_Image;
    Ref<Object> Coins_On_Image, Coins_Pressed_Image, Coins_Off_Image;
    Ref<Button> gemButton, coinButton;

    template <class F>
    void Fields(F& f) {
        f("Coin_view", Coin_view);
        f("Gem_view", Gem_view);
        f("Gems_On_Image", Gems_On_Image);
        f("Gems_Pressed_Image", Gems_Pressed_Image);
        f("Gems_Off_Image", Gems_Off_Image);
        f("Coins_On_Image", Coins_On_Image);
        f("Coins_Pressed_Image", Coins_Pressed_Image);
        f("Coins_Off_Image", Coins_Off_Image);
        f("gemButton", gemButton);
        f("coinButton", coinButton);
    }
    static void Methods(MethodTable<Store_Controller>& m) {
        m("GemButton", &Store_Controller::GemButton);
        m("CoinButton", &Store_Controller::CoinButton);
    }

    // Opens on the gems.
    void Start() override;
    void GemButton();
    void CoinButton();
    void OnPointerDown(const UiPointerEvent& event) override;
};

}  // namespace kolibri
