// The item window: one description object per item, named after it, shown in the window for the item
// pressed. While the window is open other items show nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class ItemDescription : public Component {
  public:
    std::vector<Ref<Object>> objectList;
    Ref<Object> itemDescriptionWindow;
    bool windowIsActive = false;

    template <class F>
    void Fields(F& f) {
        f("objectList", objectList);
        f("itemDescriptionWindow", itemDescriptionWindow);
    }
    static void Methods(MethodTable<ItemDescription>& m) {
        m("ShowItemDescription", &ItemDescription::ShowItemDescription);
    }

    void Awake() override { windowIsActive = false; }
    void ShowItemDescription(std::string itemSelected);
    // Hides the window and every description.
    void CloseWindow();
};

}  // namespace kolibri
