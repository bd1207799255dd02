// The two value forms of the request JSON: a bare 32-bit integer, or a quoted string that is pure 7-bit
// ASCII.
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// True when text, after optional surrounding JSON white space, is a JSON integer (optional '-', no '+', no
// leading zeros) within the signed 32-bit range. Such text may be written into JSON exactly as it stands.
[[nodiscard]] bool IsBareJsonInt32(std::string_view text);

// text (UTF-8) as a quoted JSON string: quotation mark and backslash escaped, control characters as \n, \t,
// ... or \u00XX, everything outside ASCII as \uXXXX (surrogate pairs beyond U+FFFF), malformed bytes as
// \ufffd.
[[nodiscard]] std::string JsonQuote(std::string_view text);

}  // namespace Vantor
