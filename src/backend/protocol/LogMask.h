// Masks e-mail addresses in diagnostic text: a panel that taps can open must not show the player's address.
// Keeps the first character of the local part and the whole domain: "jose@x.com" -> "j***@x.com".
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// Masks every e-mail-like token ("local@domain") in free text such as a parameter string or a JSON line. The
// local part ends at characters that delimit it in our formats ('=', '&', '?', '"', ':', white space, ...),
// and a JSON escape inside it (jos\u00e9) counts as part of it. The star count is fixed so the length stays
// hidden.
[[nodiscard]] std::string MaskEmails(std::string_view text);

}  // namespace Vantor
