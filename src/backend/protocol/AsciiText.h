// The protocol's 7-bit ASCII text encoding: what goes into the cipher and what comes out of it.
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// UTF-8 text to ASCII: every character outside ASCII (and every malformed byte) becomes one '?'.
[[nodiscard]] std::string TextToAscii(std::string_view utf8);

// Raw bytes to ASCII: every byte above 127 becomes '?'.
[[nodiscard]] std::string BytesToAscii(std::string_view bytes);

}  // namespace Vantor
