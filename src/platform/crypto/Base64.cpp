// Base64 codec. Written here rather than taken from OpenSSL's EVP_EncodeBlock/EVP_DecodeBlock because those
// skip white space and report padding as zero bytes, and the protocol wants a strict, canonical decoder.
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace kolibri::crypto {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char PAD = '=';
// Outside the sextet range 0 to 63, so it cannot collide with a decoded value.
constexpr std::uint8_t INVALID = 0xff;

// Inverts ALPHABET at compile time. '=' stays INVALID like any other foreign character, which is
// how padding in a wrong place gets rejected.
constexpr std::array<std::uint8_t, 256> MakeReverseTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(INVALID);
    for (std::size_t i = 0; i < ALPHABET.size(); ++i) {
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> REVERSE = MakeReverseTable();

// The cast matters where char is signed: a byte above 0x7f would otherwise become a negative
// index.
std::uint8_t SextetOf(char c) {
    return REVERSE[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Exact output size, with the group count rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Three bytes form 24 bits, cut into four sextets from the top: "Man" is 0x4D616E, giving 19,
    // 22, 5, 46 and so "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]))
                                        << 8 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out += ALPHABET[(group >> 18) & 0x3f];
        out += ALPHABET[(group >> 12) & 0x3f];
        out += ALPHABET[(group >> 6) & 0x3f];
        out += ALPHABET[group & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) {
        return out;
    }
    // One or two bytes are left, placed at the top of the group with zeros below. "M" is 0x4D0000,
    // giving 19 and 16, so "TQ==".
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) {
        group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    }
    out += ALPHABET[(group >> 18) & 0x3f];
    out += ALPHABET[(group >> 12) & 0x3f];
    out += rest == 2 ? ALPHABET[(group >> 6) & 0x3f] : PAD;
    out += PAD;
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == PAD) {
        // Reading the second-last character is in range because a non-empty text has at least four
        // by now. A third '=' is not counted as padding and fails the table lookup below.
        padding = text[text.size() - 2] == PAD ? 2 : 1;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        // Only the last group may be short, so '=' in an earlier group is looked up as data and
        // refused.
        const std::size_t dataChars = lastGroup ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            std::uint8_t sextet = 0;
            if (j < dataChars) {
                sextet = SextetOf(text[i + j]);
                if (sextet == INVALID) {
                    return std::nullopt;
                }
            }
            // Padding positions shift in a zero sextet, which keeps the data bits at the top of
            // the 24 whatever the padding.
            group = group << 6 | sextet;
        }
        // Bits below the last data character must be zero, or two different texts would decode alike.
        if ((dataChars == 2 && (group & 0xffff) != 0) || (dataChars == 3 && (group & 0xff) != 0)) {
            return std::nullopt;
        }
        out += static_cast<char>((group >> 16) & 0xff);
        if (dataChars >= 3) {
            out += static_cast<char>((group >> 8) & 0xff);
        }
        if (dataChars == 4) {
            out += static_cast<char>(group & 0xff);
        }
    }
    return out;
}

}  // namespace kolibri::crypto
