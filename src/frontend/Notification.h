// The text of the friend notice.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace kolibri {

class Notification : public Component {
  public:
    // Starts with two spaces that part it from the name: "Ana" becomes "Ana  Is Now Your Friend".
    static constexpr const char* SUFFIX = "  Is Now Your Friend";

    // When unset, a notice is dropped without an error.
    Ref<Label> outPutText;

    template <class F>
    void Fields(F& f) {
        f("outPutText", outPutText);
    }
    static void Methods(MethodTable<Notification>& m) {
        // The text by which callers find the method.
        m("OutPutNotification", &Notification::OutPutNotification);
    }

    void OutPutNotification(std::string text);
};

}  // namespace kolibri
