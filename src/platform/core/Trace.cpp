#include "platform/core/Trace.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"

namespace kolibri {

void Trace::Write(std::string_view ev) {
    Write(ev, nlohmann::ordered_json::object());
}

void Trace::Write(std::string_view ev, const nlohmann::ordered_json& fields) {
    if (!sink) return;
    char stamp[96];
    // The frame counter is -1 until the first BeginFrame, so lines written before it carry frame
    // 0.
    std::snprintf(stamp, sizeof stamp, "{\"frame\":%ld,\"time\":%.4f,\"ev\":", std::max(0L, time.Frame()),
                  time.Now());
    std::string line = stamp;
    line += nlohmann::json(ev).dump();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        line += ',';
        line += nlohmann::json(it.key()).dump();
        line += ':';
        std::string value = it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The filter masks e-mail addresses: a value without an '@' has nothing for it to change.
        if (textFilter && value.find('@') != std::string::npos) {
            nlohmann::ordered_json filtered = it.value();
            Filter(filtered);
            value = filtered.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        line += value;
    }
    line += "}\n";
    if (!standInFor.empty())
        for (std::size_t at = line.find(standInFor); at != std::string::npos;
             at = line.find(standInFor, at + standIn.size()))
            line.replace(at, standInFor.size(), standIn);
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
