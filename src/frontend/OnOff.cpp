/*
 * Sets both captions each frame from the switch; without a switch OFF is shown.
 */
#include "frontend/OnOff.h"

#include "frontend/Show.h"
#include "frontend/Switch_Slide.h"

namespace kolibri {

void OnOff::Start() {
    Show(textON, false);
}

void OnOff::Update() {
    const bool on = switchSlide && switchSlide->textIsOn;
    Show(textON, on);
    Show(textOFF, !on);
}

}  // namespace kolibri
