// Makes sure exactly one ad manager exists: creates it from its template the first time, and asks the
// running one for a banner when a later scene with an ad loader starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class AdLoader : public Component {
  public:
    Prefab managerTemplate;  // "template" in scene data

    template <class F>
    void Fields(F& f) {
        f("template", managerTemplate);
    }

    void Start() override;
};

}  // namespace kolibri
