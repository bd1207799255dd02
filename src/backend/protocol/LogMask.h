// Masks e-mail addresses in diagnostic text: a panel that taps can open, a console and a trace must not show
// the player's address. The whole local part goes and the domain stays: "jose@x.com" -> "***@x.com".
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// One rule for every text a log line or trace field holds (a bare value, free text, a URL with its query,
// JSON): the local part of an address is everything from the start of the value that holds it up to the '@',
// whatever it contains (blanks, quotes, braces, '=', '&', escapes), and it becomes "***". A value starts
// - at the start of the text, and right after every '@' (so each '@' stays, and a local part never reaches
//   back over an earlier address);
// - inside a JSON string, right after its opening quote: a '"' opens one after '{', '[', ',' or ':' within
//   braces or brackets (blanks between them allowed); after its closing quote the value around the string
//   goes on, unless the string held an address: then a value starts after the quote;
// - in the query of a URL outside JSON strings (a '?' after "://"), right after the '=' that ends a
//   parameter's key, where a key starts after the '?' or an '&' and ends at its first '='.
// Nothing else ends a local part: free text loses what stands before an address ("Saved-> jo@x.com" becomes
// "***@x.com"), since a typed address may hold blanks too, and hiding too much is the safe side. Masked JSON
// stays valid JSON, and masking masked text changes nothing. Typed text that itself looks like an open JSON
// string or a URL with a query ("{\"a\":\"b@x", "https://h?q=b@x") keeps what stands before that string or
// '='.
[[nodiscard]] std::string MaskEmails(std::string_view text);

}  // namespace Vantor
