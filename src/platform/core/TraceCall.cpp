#include "platform/core/TraceCall.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void TraceCall(const Component& c, std::string_view op) {
    // Nothing is built for a trace nobody reads: calls come from frame paths too.
    if (!c.GetEngine().GetTrace().Enabled()) return;
    c.GetEngine().GetTrace().Write("call",
                                   {{"obj", c.GetObject().Path()}, {"comp", c.Type().name}, {"op", op}});
}

}  // namespace kolibri
