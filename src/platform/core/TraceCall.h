// Records that a game operation ran ("call" in the trace): WinPoint, Serve, HitBall, Shake, ...
#pragma once

#include <string_view>

namespace kolibri {
class Component;
void TraceCall(const Component& component, std::string_view op);
}  // namespace kolibri
