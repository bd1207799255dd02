// A trigger zone of the court; a live ball entering it ends the rally through the manager.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class GameManager;

class CourtTrigger : public Component {
  public:
    Ref<GameManager> manager;
    bool net = false;

    template <class F>
    void Fields(F& f) {
        f("manager", manager);
        f("net", net);
    }

    void OnTriggerEnter(Object& other) override;
};

}  // namespace kolibri
