// 7-bit ASCII reduction in both directions of the cipher layer.
#include "backend/protocol/AsciiText.h"

#include "backend/protocol/Utf8Reader.h"

namespace Vantor {
namespace {

constexpr char REPLACEMENT = '?';
constexpr unsigned char ASCII_LIMIT = 0x80;

}  // namespace

std::string TextToAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Advancing by the whole sequence makes a two-byte "é" one '?', where BytesToAscii would give
    // two. The loop ends only if every reported length is at least 1.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const CodePoint point = ReadCodePoint(utf8, pos);
        out += point.valid && point.value < ASCII_LIMIT ? static_cast<char>(point.value) : REPLACEMENT;
        pos += point.length;
    }
    return out;
}

std::string BytesToAscii(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) {
        // Without the cast, a byte such as 0xE9 would be negative where char is signed and would
        // slip past the limit.
        if (static_cast<unsigned char>(c) >= ASCII_LIMIT) {
            c = REPLACEMENT;
        }
    }
    return out;
}

}  // namespace Vantor
