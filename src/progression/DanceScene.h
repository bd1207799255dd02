// The result scene: reads the finished match's record, shows the score and removes the record.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Ref.h"

namespace kolibri {

class Label;

class DanceScene : public Component {
public:
    Ref<Label> resultLabel;
    Ref<Label> scoreLabel;

    template <class F>
    void Fields(F& f) {
        f("resultLabel", resultLabel);
        f("scoreLabel", scoreLabel);
    }

    void Start() override;
};

}  // namespace kolibri
