/*
 * Delivers a named message by looking the name up in the method table of each component's type.
 * Send reaches one object, while Broadcast goes on depth first through its children. Both trace
 * the call once, before the handlers run.
 */
#include "platform/core/Messages.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace kolibri {

namespace {
void Deliver(Object& target, std::string_view method, const MsgArg& arg) {
    // The size is read again on each pass because a handler may add a component, which then gets
    // the message too.
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        if (const MethodMap::Fn* fn = c.Type().methods.Find(method)) (*fn)(c, arg);
    }
}

void TraceMessage(Object& target, std::string_view method) {
    Trace& trace = target.GetScene().GetEngine().GetTrace();
    if (trace.Enabled()) trace.Write("msg", {{"obj", target.Path()}, {"method", method}});
}

void DeliverTree(Object& target, std::string_view method, const MsgArg& arg) {
    Deliver(target, method, arg);
    // A copy, so a handler that reparents objects does not disturb the walk.
    const std::vector<Transform*> children = target.GetTransform().Children();
    for (Transform* child : children) DeliverTree(child->GetObject(), method, arg);
}
}  // namespace

void Send(Object& target, std::string_view method, const MsgArg& arg) {
    TraceMessage(target, method);
    Deliver(target, method, arg);
}

void Broadcast(Object& target, std::string_view method, const MsgArg& arg) {
    TraceMessage(target, method);
    DeliverTree(target, method, arg);
}

}  // namespace kolibri
