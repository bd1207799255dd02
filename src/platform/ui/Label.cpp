#include "platform/ui/Label.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void Label::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    if (GetEngine().GetTrace().Enabled())
        GetEngine().GetTrace().Write("text", {{"obj", GetObject().Path()}, {"value", text}});
}

}  // namespace kolibri
