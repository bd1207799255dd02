// Parsing and filtering trace lines; a line that is not JSON fails the test that reads it, with its number.
#include "support/TraceLog.h"

#include <stdexcept>

namespace kolibri::test {

namespace {
// Trace times are printed with four decimals, so a time read back may lie just below the one asked for.
constexpr double TIME_TOLERANCE = 1e-9;

// Checks kind, then time, then fields, stopping at the first mismatch. An event without a time
// counts as 0.
bool Matches(const nlohmann::json& e, std::string_view ev, const nlohmann::json& match, double from) {
    if (!ev.empty() && e.value("ev", std::string()) != ev) return false;
    // With from = 0.1 + 0.2, slightly above 0.3 in binary, an event read back as 0.3 still passes.
    if (e.value("time", 0.0) < from - TIME_TOLERANCE) return false;
    if (!match.is_object()) return true;
    // Extra fields in the event are ignored. The contains test must come first, because indexing a
    // const JSON object requires the key to exist.
    for (auto it = match.begin(); it != match.end(); ++it)
        if (!e.contains(it.key()) || e[it.key()] != it.value()) return false;
    return true;
}
}  // namespace

TraceLog::TraceLog(std::string_view jsonLines) {
    std::size_t number = 0;
    while (!jsonLines.empty()) {
        const std::size_t end = jsonLines.find('\n');
        const std::string_view line = jsonLines.substr(0, end);
        // A last line without a newline gives npos, and npos + 1 would wrap to 0, remove nothing
        // and loop forever.
        jsonLines.remove_prefix(end == std::string_view::npos ? jsonLines.size() : end + 1);
        // Counted before blank lines are skipped, so the reported number matches the input text.
        ++number;
        if (line.empty()) continue;
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object, so one check catches both cases.
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object())
            throw std::runtime_error("trace line " + std::to_string(number) +
                                     " is not a JSON object: " + std::string(line));
        events.push_back(std::move(e));
    }
}

std::vector<nlohmann::json> TraceLog::Of(std::string_view ev, const nlohmann::json& match,
                                         double from) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (Matches(e, ev, match, from)) out.push_back(e);
    return out;
}

std::optional<double> TraceLog::FirstTime(std::string_view ev, const nlohmann::json& match,
                                          double from) const {
    // Returns the first match in trace order and does not search for the smallest time.
    for (const auto& e : events)
        if (Matches(e, ev, match, from)) return e["time"].get<double>();
    return std::nullopt;
}

nlohmann::json TraceLog::LastValue(std::string_view ev, std::string_view obj) const {
    nlohmann::json value;
    // The nested braces build a JSON object with the single key obj. Each match overwrites value,
    // so the last one remains.
    for (const auto& e : Of(ev, {{"obj", obj}})) value = e["value"];
    return value;
}

std::vector<LogLine> TraceLog::LogLines() const {
    std::vector<LogLine> out;
    for (const auto& e : Of("log")) out.push_back({e["frame"].get<long>(), e["text"].get<std::string>()});
    return out;
}

// Drops the frame numbers but keeps the order and any repeated texts.
std::vector<std::string> TraceLog::LogTexts() const {
    std::vector<std::string> out;
    for (const auto& line : LogLines()) out.push_back(line.text);
    return out;
}

}  // namespace kolibri::test
