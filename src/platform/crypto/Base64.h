// Standard Base64 (alphabet with '+' and '/', padded with '='), as the backend protocol carries its
// ciphertext. Decoding is strict so that every accepted text is exactly what an encoder would have written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolibri::crypto {

// Encodes raw bytes (held in a std::string) as padded standard Base64.
[[nodiscard]] std::string Base64Encode(std::string_view bytes);

// Decodes padded standard Base64; empty optional on any character outside the alphabet, a length that is not
// a multiple of four, misplaced padding or non-zero bits under the padding. Empty text decodes to empty
// bytes.
[[nodiscard]] std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace kolibri::crypto
