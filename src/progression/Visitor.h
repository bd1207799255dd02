// A spectator of the stands: what the crowd spawner dresses and drives on each copy of the template.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Material.h"

namespace kolibri {

class Animator;
class MeshRenderer;

class Visitor : public Component {
  public:
    // Body clips: integer "Type" (idle variant), floats "CheeringType" and "SadType", triggers "Cheer",
    // "Sad".
    Ref<Animator> anim;
    Ref<Animator> eyes;
    // Material slots: 0 trousers, 1 shirt, 2 skin, 3 shoes.
    Ref<MeshRenderer> rend;
    Ref<Object> hat;

    template <class F>
    void Fields(F& f) {
        f("anim", anim);
        f("eyes", eyes);
        f("rend", rend);
        f("hat", hat);
    }
};

}  // namespace kolibri
