// Key text in either of its two forms.
#include "platform/crypto/KeyText.h"

#include <algorithm>

#include "platform/crypto/Hex.h"

namespace kolibri::crypto {
namespace {

// Bytes above 0x7f fail whether char is signed or not: as negatives they are below ' ', as
// positives above '~'.
bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

std::optional<std::string> KeyBytesFromText(std::string_view text, std::size_t length) {
    // With length 16, sixteen hex digits count as sixteen plain characters and are not decoded to
    // eight bytes.
    if (text.size() == length && IsPrintableAscii(text)) {
        return std::string(text);
    }
    if (text.size() == 2 * length) {
        return HexDecode(text);
    }
    return std::nullopt;
}

std::string KeyBytesToText(std::string_view bytes) {
    return IsPrintableAscii(bytes) ? std::string(bytes) : HexEncode(bytes);
}

}  // namespace kolibri::crypto
