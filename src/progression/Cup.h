// Shows the cup of the current tournament ("Tournament" modulo the number of cups) and hides the others.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class Cup : public Component {
  public:
    static constexpr const char* NO_CUPS_WARNING = "Cup: no cups in the scene";

    std::vector<Ref<Object>> cups;

    template <class F>
    void Fields(F& f) {
        f("cups", cups);
    }

    void Awake() override;
};

}  // namespace kolibri
