// Percent-escaping for the "d" query value, with lower-case hexadecimal digits as the backend expects.
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// Keeps ASCII letters, digits and "-_.~"; every other byte becomes %xx with lower-case hex, so Base64's '+',
// '/' and '=' are sent as %2b, %2f and %3d.
[[nodiscard]] std::string PercentEscape(std::string_view text);

}  // namespace Vantor
