// The loading bar: half a unit per frame up to 100, its value shown as text, then the theme selection.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace kolibri {

class Menus;
class StartScript;

class LoadingScript : public Component {
  public:
    static constexpr float FULL = 100.0f;
    static constexpr float STEP = 0.5f;  // per frame, so the bar fills in 200 frames

    Ref<StartScript> startScript;
    Ref<Slider> loadingProgress;  // its range must reach FULL
    float loadValue = 0.0f;
    Ref<Menus> menusScript;
    Ref<Label> loadText;

    template <class F>
    void Fields(F& f) {
        f("startScript", startScript);
        f("loadingProgress", loadingProgress);
        f("loadValue", loadValue);
        f("menusScript", menusScript);
        f("loadText", loadText);
    }

    void Awake() override;
    void Start() override;
    // Runs the bar from where it stands; a second start takes over from the first.
    void StartLoading();

  private:
    Routine Loading();
    RoutineId loadingRoutine = 0;
};

}  // namespace kolibri
