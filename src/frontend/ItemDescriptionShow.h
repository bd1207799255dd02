// On an item button named after its item: a press opens the item window on that item.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class ItemDescription;

class ItemDescriptionShow : public Component {
  public:
    Ref<ItemDescription> itemDescription;

    template <class F>
    void Fields(F& f) {
        f("itemDescription", itemDescription);
    }
    static void Methods(MethodTable<ItemDescriptionShow>& m) {
        m("PressButton", &ItemDescriptionShow::PressButton);
    }

    void PressButton();
};

}  // namespace kolibri
