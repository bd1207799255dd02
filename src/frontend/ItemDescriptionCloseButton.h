// The item window's close button.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class ItemDescription;

class ItemDescriptionCloseButton : public Component {
  public:
    // The window to close; when unset, a press does nothing.
    Ref<ItemDescription> itemDescription;

    template <class F>
    void Fields(F& f) {
        f("itemDescription", itemDescription);
    }
    static void Methods(MethodTable<ItemDescriptionCloseButton>& m) {
        // Click entries find Close by this text, so a rename must reach the entries too.
        m("Close", &ItemDescriptionCloseButton::Close);
    }

    void Close();
};

}  // namespace kolibri
