/*
 * Runs the friend notice from button press to slide-out. addFriend shows the notice, hands it the
 * name and starts a timed routine that ends in StopSlide. The routine's id in pending ties the
 * methods together: nonzero means a slide-out is still due.
 */
#include "frontend/AddFriendScript.h"

#include "frontend/Notification.h"
#include "frontend/Show.h"
#include "frontend/SlideAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

void AddFriendScript::Start() {
    Show(notification, false);
    if (nameText) Name = nameText->text;
    if (notification)
        if (const auto* rect = notification->GetComponent<RectTransform>())
            startPos = rect->anchoredPosition.x;
}

void AddFriendScript::OnDisable() {
    if (pending == 0) return;
    StopRoutine(pending);
    pending = 0;
    Show(notification, false);
}

void AddFriendScript::addFriend() {
    Show(notification, true);
    if (notificationScript) notificationScript->OutPutNotification(Name);
    Play("SlideIn");
    // The old timer must go before the new one starts, or it would slide the notice out early.
    StopRoutine(pending);
    pending = StartRoutine(SlideOutLater());
}

void AddFriendScript::StopSlide() {
    Play("SlideOut");
}

void AddFriendScript::Play(const char* state) {
    if (slideAnimation && slideAnimation->anim) slideAnimation->anim->SetTrigger(state);
}

Routine AddFriendScript::SlideOutLater() {
    co_await Wait(SHOWN_SECONDS);
    // Cleared first, so that OnDisable no longer sees a slide-out as due.
    pending = 0;
    StopSlide();
}

}  // namespace kolibri
