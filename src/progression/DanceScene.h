// The result scene: reads the finished match's record, shows the score and removes the record. After a win
// its bonus button leads to the bonus round, through a rewarded ad when one may be offered.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/data/Ref.h"

namespace kolibri {

class Label;

class DanceScene : public Component {
  public:
    Ref<Label> resultLabel;
    Ref<Label> scoreLabel;
    Ref<Object> bonusButton;  // shown after a win
    std::string nextScene = "Match";
    std::string bonusScene = "Bonus";

    template <class F>
    void Fields(F& f) {
        f("resultLabel", resultLabel);
        f("scoreLabel", scoreLabel);
        f("bonusButton", bonusButton);
        f("nextScene", nextScene);
        f("bonusScene", bonusScene);
    }

    static void Methods(MethodTable<DanceScene>& m) {
        m("Continue", &DanceScene::Continue);
        m("LoadBonus", &DanceScene::LoadBonus);
        m("OnAdShow", &DanceScene::OnAdShow);
        m("OnAdClose", &DanceScene::OnAdClose);
        m("OnAdReward", &DanceScene::OnAdReward);
    }

    void Start() override;
    void Continue();
    // The bonus button: a rewarded ad first when one may be offered, the bonus round either way.
    void LoadBonus();
    void OnAdShow() {}
    // Whether or not the reward was earned, a closed ad leads to the bonus round.
    void OnAdClose();
    void OnAdReward() {}

  private:
    void Leave(const std::string& scene);
    bool leaving = false;
    bool bonusRequested = false;
};

}  // namespace kolibri
