// Shows the object's mesh only while one of its animator's bools is true (the reach ring's "Show").
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class BoolVisibility : public Component {
  public:
    std::string parameter = "Show";

    template <class F>
    void Fields(F& f) {
        f("parameter", parameter);
    }

    void Start() override;

  private:
    void Apply(bool visible);
};

}  // namespace kolibri
