// A UI button: on click it sends each listener's method by name to its target object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Ref.h"

namespace kolibri {

struct ClickListener {
    Ref<Object> target;
    std::string method;
    std::string arg;  // optional argument, given to the method as text ("true", "3")

    template <class F>
    void Fields(F& f) {
        f("target", target);
        f("method", method);
        f("arg", arg);
    }
};

class Button : public Component {
public:
    std::vector<ClickListener> onClick;
    bool interactable = true;

    template <class F>
    void Fields(F& f) {
        f("onClick", onClick);
        f("interactable", interactable);
    }

    void Click();
};

}  // namespace kolibri
