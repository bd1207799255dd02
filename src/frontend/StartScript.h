// The menu's starting page: its play button opens the loading page and starts the loading bar.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace kolibri {

class LoadingScript;
class Menus;

class StartScript : public Component {
  public:
    // Shown by StartButton and hidden again by LoadingScript once the bar is full.
    Ref<Object> loading;
    Ref<LoadingScript> loadingScript;
    Ref<Button> play;
    // Hidden on play, and again by Menus::BackButton.
    Ref<Object> startingPage;
    // Not touched by this class: Menus shows it with a theme and hides it on the way back.
    Ref<Object> gemsAndCoin;
    // LoadingScript shows it when the bar is full.
    Ref<Object> DemoSelect;
    Ref<Menus> menuScript;

    template <class F>
    void Fields(F& f) {
        f("loading", loading);
        f("loadingScript", loadingScript);
        f("play", play);
        f("startingPage", startingPage);
        f("gemsAndCoin", gemsAndCoin);
        f("DemoSelect", DemoSelect);
        f("menuScript", menuScript);
    }
    // Must match the text pushed in Start.
    static void Methods(MethodTable<StartScript>& m) { m("StartButton", &StartScript::StartButton); }

    void Start() override;
    void StartButton();
};

}  // namespace kolibri
