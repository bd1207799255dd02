// Body of the JSON parser fuzz target, shared by the libFuzzer executable and the corpus replay test: on any
// bytes, what our parser accepts nlohmann reads the same (values, number types, the bits of every float), and
// what nlohmann refuses our parser declines.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/data/JsonParser.h"

namespace kolibri::fuzz {

inline bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_number_float())
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameJson(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !SameJson(*x, *y)) return false;
        return true;
    }
    return a == b;
}

inline bool FuzzJsonParser(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> ours = JsonParser::Parse(text);
    try {
        const nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end());
        // Ours only accepts nesting it can recurse into, so comparing its values recurses no deeper.
        return !ours || SameJson(*ours, theirs);
    } catch (const nlohmann::json::exception&) {
        return !ours;
    }
}

}  // namespace kolibri::fuzz
