// Masks e-mail addresses in diagnostic text: a panel that taps can open, a console and a trace must not show
// the player's address. Keeps the first character of the local part and the whole domain:
// "jose@x.com" -> "j***@x.com".
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// One rule for every text a log line or trace field holds (free text, "k=v&k2=v2" parameter strings, JSON):
// the local part of an address is everything from the start of the value that holds it up to the '@', so
// whatever it contains ('&', '=', '/', apostrophes, a quoted "john doe") is hidden. A value starts
// - inside a JSON string: at the string's first character or after a blank in it (a blank inside an
//   escaped \"quoted\" part does not count), and never before an earlier '@';
// - elsewhere: after a blank, a control character or one of , : ; < > ( ) [ ] { }, and after the '=' that
//   ends a parameter's key (the first '=' after such a start, '&' or '?'), as the parameter parser reads it.
// A JSON escape (\u00e9) or UTF-8 sequence counts as one character; a quoted local part keeps its quotes
// ("***"@x.com), so masked JSON stays valid JSON and masking again changes nothing. The star count is fixed
// so the length stays hidden.
[[nodiscard]] std::string MaskEmails(std::string_view text);

}  // namespace Vantor
