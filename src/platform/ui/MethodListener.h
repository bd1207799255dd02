// A listener bound by method name from scene data: the UI sends `method` to `target` when something happens
// (a click, a new slider value, an edited text).
#pragma once

#include <string>

#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {

struct MethodListener {
    Ref<Object> target;
    std::string method;
    std::string arg;  // optional fixed argument, given to the method as text ("true", "3")

    template <class F>
    void Fields(F& f) {
        f("target", target);
        f("method", method);
        f("arg", arg);
    }

    // Sends the fixed argument when there is one, otherwise what the element reports (nothing for a click).
    void Invoke(const MsgArg& value = {}) const;
};

}  // namespace kolibri
