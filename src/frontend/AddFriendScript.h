// The add-friend card: its button slides in a notice naming the new friend, which slides out 3 s later.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace kolibri {

class Notification;
class SlideAnimation;

class AddFriendScript : public Component {
  public:
    static constexpr double SHOWN_SECONDS = 3.0;

    Ref<Object> notification;
    Ref<Notification> notificationScript;
    Ref<Button> addButton;
    Ref<Label> nameText;
    Ref<SlideAnimation> slideAnimation;
    std::string Name;       // the friend's name, read from nameText when the card starts
    float startPos = 0.0f;  // the notice's anchored x at start

    template <class F>
    void Fields(F& f) {
        f("notification", notification);
        f("notificationScript", notificationScript);
        f("addButton", addButton);
        f("nameText", nameText);
        f("slideAnimation", slideAnimation);
    }
    static void Methods(MethodTable<AddFriendScript>& m) {
        m("addFriend", &AddFriendScript::addFriend);
        m("StopSlide", &AddFriendScript::StopSlide);
    }

    void Start() override;
    // Hidden with its notice still out (the panel closed), the card puts the notice away: its slide-out
    // would never come.
    void OnDisable() override;
    // A second press while the notice is out restarts its 3 s instead of cutting them short.
    void addFriend();
    void StopSlide();

  private:
    void Play(const char* state);
    Routine SlideOutLater();
    RoutineId pending = 0;
};

}  // namespace kolibri
