// Lower-case hexadecimal text for binary values such as keys in settings files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolibri::crypto {

[[nodiscard]] std::string HexEncode(std::string_view bytes);

// Accepts upper- and lower-case digits; empty optional on odd length or any other character.
[[nodiscard]] std::optional<std::string> HexDecode(std::string_view text);

// The value of one hexadecimal digit, either case; -1 for any other character.
[[nodiscard]] int HexDigitValue(char c);

}  // namespace kolibri::crypto
