// Closes a section panel: the component sits on the panel, whose close button calls Close.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class CloseButton : public Component {
  public:
    Ref<Object> Panel;  // the backdrop shared by every section panel

    template <class F>
    void Fields(F& f) {
        f("Panel", Panel);
    }
    static void Methods(MethodTable<CloseButton>& m) { m("Close", &CloseButton::Close); }

    // Hides the backdrop and this panel.
    void Close();
};

}  // namespace kolibri
