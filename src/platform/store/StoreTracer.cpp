#include "platform/store/StoreTracer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace kolibri {

void StoreTracer::OnWrite(std::string_view key, const StoreValue& value) {
    nlohmann::ordered_json v;
    // Assigns whichever alternative the variant holds, so an int 3 is traced as a number and a
    // string "3" as text.
    std::visit([&](const auto& x) { v = x; }, value);
    engine.GetTrace().Write("store", {{"key", key}, {"value", v}});
}

void StoreTracer::OnFlush() {
    engine.GetTrace().Write("flush");
}

void StoreTracer::OnError(std::string_view message) {
    // The store's messages name it and its file already.
    engine.Log(std::string(message));
}

}  // namespace kolibri
