#include "platform/core/Trace.h"

#include <cstdio>

#include "platform/core/Time.h"

namespace kolibri {

void Trace::Write(std::string_view ev, const nlohmann::ordered_json& fields) {
    if (!sink) return;
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "{\"frame\":%ld,\"time\":%.4f,\"ev\":", std::max(0L, time.Frame()),
                  time.Now());
    std::string line = stamp;
    line += nlohmann::json(ev).dump();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        line += ',';
        line += nlohmann::json(it.key()).dump();
        line += ':';
        if (textFilter) {
            nlohmann::ordered_json value = it.value();
            Filter(value);
            line += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } else {
            line += it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    line += "}\n";
    *sink << line;
}

void Trace::Filter(nlohmann::ordered_json& value) const {
    if (value.is_string()) {
        value = textFilter(value.get_ref<const std::string&>());
    } else if (value.is_structured()) {
        for (auto& element : value) Filter(element);
    }
}

}  // namespace kolibri
