/*
 * Gathers the pointer handlers on one object, in component order, as non-owning pointers;
 * components that are disabled or on inactive objects are skipped.
 */
#include "platform/ui/UiPointerHandler.h"

#include "platform/core/Object.h"

namespace kolibri {

std::vector<UiPointerHandler*> PointerHandlersOf(const Object& object) {
    std::vector<UiPointerHandler*> out;
    for (const auto& c : object.Components())
        if (auto* handler = dynamic_cast<UiPointerHandler*>(c.get()); handler && c->IsActiveAndEnabled())
            out.push_back(handler);
    return out;
}

}  // namespace kolibri
