// How a 16-byte cipher key or IV is written in a settings file: as its 16 characters when they are all
// printable ASCII, or as 32 hexadecimal digits, so that any binary key can be configured.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolibri::crypto {

// The key bytes of `text`: `length` printable ASCII characters taken as they are, or 2 * `length` hex digits
// (either case). The two forms cannot be confused, having different lengths. Empty optional otherwise.
[[nodiscard]] std::optional<std::string> KeyBytesFromText(std::string_view text, std::size_t length);

// The text form of key bytes: the bytes themselves when all are printable ASCII, lower-case hex otherwise.
[[nodiscard]] std::string KeyBytesToText(std::string_view bytes);

}  // namespace kolibri::crypto
