// The result scene: reads the finished match's record, shows the score and removes the record.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class Label;

class DanceScene : public Component {
  public:
    Ref<Label> resultLabel;
    Ref<Label> scoreLabel;
    std::string nextScene = "Match";

    template <class F>
    void Fields(F& f) {
        f("resultLabel", resultLabel);
        f("scoreLabel", scoreLabel);
        f("nextScene", nextScene);
    }

    static void Methods(MethodTable<DanceScene>& m) { m("Continue", &DanceScene::Continue); }

    void Start() override;
    void Continue();
};

}  // namespace kolibri
