// The dimming overlay raised while a full-screen ad is launched: the backdrop fades to black, then the
// loader shows; lowering hides the loader, fades back and deactivates the overlay. Driven by one tweened
// value v, the backdrop's opacity being 1 - v.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace Vantor {

class AdUI : public kolibri::Component {
  public:
    static constexpr float FADE_SECONDS = 0.5f;

    kolibri::Ref<kolibri::Image> bk;
    kolibri::Ref<kolibri::Object> loader;

    template <class F>
    void Fields(F& f) {
        f("bk", bk);
        f("loader", loader);
    }

    static void Methods(kolibri::MethodTable<AdUI>& m) {
        m("updateColor", &AdUI::updateColor);
        m("setShow", &AdUI::setShow);
        m("setHide", &AdUI::setHide);
    }

    void Show();
    void Hide();

    void updateColor(float val);
    void setShow();
    void setHide();
};

}  // namespace Vantor
