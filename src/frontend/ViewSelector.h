// Two views behind two tab buttons inside a panel: the achievements view and the other one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace kolibri {

class ViewSelector : public Component {
  public:
    Ref<Button> AchievementViewButton;
    Ref<Button> OtherViewButton;
    Ref<Object> AchievementViewPanel;
    Ref<Object> OtherViewPanel;

    template <class F>
    void Fields(F& f) {
        f("AchievementViewButton", AchievementViewButton);
        f("OtherViewButton", OtherViewButton);
        f("AchievementViewPanel", AchievementViewPanel);
        f("OtherViewPanel", OtherViewPanel);
    }
    static void Methods(MethodTable<ViewSelector>& m) {
        m("Achievement", &ViewSelector::Achievement);
        m("OtherView", &ViewSelector::OtherView);
    }

    // Wires the two buttons and opens on the achievements view.
    void Start() override;
    void Achievement() { ShowAchievements(true); }
    void OtherView() { ShowAchievements(false); }

  private:
    void ShowAchievements(bool value);
};

}  // namespace kolibri
