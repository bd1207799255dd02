// The account panel: shows the saved e-mail address in its input field and saves what the player typed,
// unchanged, when confirmed. The address is later sent with reward verifications.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

class InputField;

class AccountInfo : public Component {
  public:
    Ref<InputField> accountInput;
    // What Show and OnOK show and hide; this component's own object when unset. A separate panel keeps
    // this component reachable by the opening button while the panel is hidden.
    Ref<Object> panel;

    template <class F>
    void Fields(F& f) {
        f("accountInput", accountInput);
        f("panel", panel);
    }

    static void Methods(MethodTable<AccountInfo>& m) {
        m("Show", &AccountInfo::Show);
        m("OnOK", &AccountInfo::OnOK);
    }

    void Show();
    void OnOK();
};

}  // namespace kolibri
