/*
 * Joins the given text and the fixed ending in the label.
 */
#include "frontend/Notification.h"

#include "platform/ui/Label.h"

namespace kolibri {

void Notification::OutPutNotification(std::string text) {
    if (outPutText) outPutText->SetText(text + SUFFIX);
}

}  // namespace kolibri
