/*
 * Moves the e-mail address between the settings store and the input field: Show reads the stored
 * value afresh at each opening, and OnOK writes the field's text back, flushes the store and hides
 * the panel.
 */
#include "frontend/AccountInfo.h"

#include "ads/AdKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/InputField.h"

namespace kolibri {

void AccountInfo::Show() {
    (panel ? *panel : GetObject()).SetActive(true);
    if (accountInput) accountInput->text = GetEngine().Store().GetString(Vantor::KEY_EMAIL);
}

void AccountInfo::OnOK() {
    SettingsStore& store = GetEngine().Store();
    const std::string typed = accountInput ? accountInput->text : std::string();
    store.SetString(Vantor::KEY_EMAIL, typed);
    store.Flush();
    (panel ? *panel : GetObject()).SetActive(false);
}

}  // namespace kolibri
