// The ON / OFF caption beside a sliding switch, following the switch every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class Switch_Slide;

class OnOff : public Component {
  public:
    Ref<Object> textOFF, textON;
    Ref<Switch_Slide> switchSlide;

    template <class F>
    void Fields(F& f) {
        f("textOFF", textOFF);
        f("textON", textON);
        f("switchSlide", switchSlide);
    }

    void Start() override;
    void Update() override;
};

}  // namespace kolibri
