// Hex codec for settings values.
#include "platform/crypto/Hex.h"

namespace kolibri::crypto {
namespace {

constexpr std::string_view DIGITS = "0123456789abcdef";

}  // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string HexEncode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // A plain char may be signed, and a negative value would give a negative index. As
        // unsigned, byte 0xab is 171, whose halves 10 and 11 pick 'a' and 'b'.
        const auto value = static_cast<unsigned char>(byte);
        out += DIGITS[value >> 4];
        out += DIGITS[value & 0x0f];
    }
    return out;
}

std::optional<std::string> HexDecode(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        // One bad digit in either place drops the whole result, so no partly decoded bytes are
        // returned.
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "4f" gives 4 << 4 | 15, which is 79.
        out += static_cast<char>(high << 4 | low);
    }
    return out;
}

}  // namespace kolibri::crypto
