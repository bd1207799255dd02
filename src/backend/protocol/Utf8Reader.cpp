// Strict UTF-8 decoding: rejects overlong forms, surrogates and values beyond U+10FFFF.
#include "backend/protocol/Utf8Reader.h"

namespace Vantor {
namespace {

constexpr char32_t MAX_CODE_POINT = 0x10FFFF;
constexpr char32_t SURROGATE_FIRST = 0xD800;
constexpr char32_t SURROGATE_LAST = 0xDFFF;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

CodePoint ReadCodePoint(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // Lowest value that really needs this length. C0 80 decodes to 0, below 0x80, and so is
    // refused as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above. The default result has length 1,
        // so the reader tries again at the next byte.
        return {};
    }
    // pos lies inside text, so this subtraction cannot wrap.
    if (text.size() - pos < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            return {};
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = value << 6 | (byte & 0x3F);
    }
    // The upper limit matters because four-byte forms can hold values up to 0x1FFFFF.
    if (value < smallest || value > MAX_CODE_POINT || (value >= SURROGATE_FIRST && value <= SURROGATE_LAST)) {
        return {};
    }
    return {value, length, true};
}

}  // namespace Vantor
