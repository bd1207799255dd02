// Lower-case percent-escaping.
#include "backend/protocol/UrlEscape.h"

namespace Vantor {
namespace {

constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string PercentEscape(std::string_view text) {
    std::string out;
    // Only a first guess with room for some escapes; the string grows by itself if more bytes need
    // three characters.
    out.reserve(text.size() * 3 / 2);
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and break the table index;
        // unsigned, it gives "%c3".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += HEX_DIGITS[byte >> 4];
            out += HEX_DIGITS[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace Vantor
