// A trace read back for checks: the engine's JSON lines, filtered by kind, fields and game time.
#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolibri::test {

struct LogLine {
    long frame;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class TraceLog {
  public:
    static constexpr double FROM_START = -std::numeric_limits<double>::infinity();

    // Throws std::runtime_error naming the line when one is not a JSON object.
    explicit TraceLog(std::string_view jsonLines);

    const std::vector<nlohmann::json>& All() const { return events; }
    // Events of kind `ev` (every kind when empty) that carry every field of `match` with its value, written
    // at or after `from` seconds of game time.
    std::vector<nlohmann::json> Of(std::string_view ev,
                                   const nlohmann::json& match = nlohmann::json::object(),
                                   double from = FROM_START) const;
    std::optional<double> FirstTime(std::string_view ev, const nlohmann::json& match,
                                    double from = FROM_START) const;
    // The "value" of the last event of this kind on this object; null when there is none.
    nlohmann::json LastValue(std::string_view ev, std::string_view obj) const;
    std::vector<LogLine> LogLines() const;
    std::vector<std::string> LogTexts() const;

  private:
    std::vector<nlohmann::json> events;
};

}  // namespace kolibri::test
