/*
 * Converts between floats and text with the standard character conversions, which ignore the
 * locale, so the decimal separator is always a point.
 */
#include "frontend/DecimalText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kolibri {

std::string ShortestDecimal(float value) {
    // Negative zero reads as zero on screen.
    if (value == 0.0f) value = 0.0f;
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) return {};
    return std::string(buffer.data(), end);
}

std::string PointText(glm::vec2 point) {
    return "(" + ShortestDecimal(point.x) + ", " + ShortestDecimal(point.y) + ")";
}

std::optional<float> ParseDecimal(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars does not accept a leading '+', so it is removed here; the check after it keeps
    // "+-5" from being read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end refuses leftovers as in "1.5x"; isfinite refuses "inf" and "nan", which
    // from_chars reads without error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace kolibri
