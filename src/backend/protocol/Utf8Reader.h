// Reads one Unicode code point at a time from UTF-8 text, flagging malformed sequences instead of trusting
// them. Used wherever protocol text has to be reduced to 7-bit ASCII.
#pragma once

#include <cstddef>
#include <string_view>

namespace Vantor {

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1;  // bytes consumed, at least 1 so that a reader always advances
    bool valid = false;  // false for a malformed, overlong or surrogate sequence; value is then meaningless
};

// Decodes the code point starting at text[pos]; pos must be inside text.
[[nodiscard]] CodePoint ReadCodePoint(std::string_view text, std::size_t pos);

}  // namespace Vantor
