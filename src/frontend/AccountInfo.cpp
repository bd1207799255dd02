/*
 * Moves the e-mail address between the settings store and the panel's input field. Show refills
 * the field from the store, replacing text typed but not confirmed; OnOK writes it back and
 * flushes before hiding the panel.
 */
#include "frontend/AccountInfo.h"

#include "platform/core/Engine.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/InputField.h"

namespace kolibri {

void AccountInfo::Show() {
    (panel ? *panel : GetObject()).SetActive(true);
    if (accountInput) accountInput->text = Read(GetEngine().Store(), KEY_EMAIL);
}

void AccountInfo::OnOK() {
    SettingsStore& store = GetEngine().Store();
    const std::string typed = accountInput ? accountInput->text : std::string();
    Write(store, KEY_EMAIL, typed);
    store.Flush();
    (panel ? *panel : GetObject()).SetActive(false);
}

}  // namespace kolibri
