// JSON value writing for request parameters.
#include "backend/protocol/JsonText.h"

#include <cstdint>
#include <limits>

#include "backend/protocol/Utf8Reader.h"

namespace Vantor {
namespace {

constexpr std::string_view HEX = "0123456789abcdef";
constexpr char32_t FIRST_PRINTABLE = 0x20;
constexpr char32_t FIRST_NON_ASCII = 0x80;
constexpr char32_t BMP_LIMIT = 0x10000;
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t HIGH_SURROGATE_BASE = 0xD800;
constexpr char32_t LOW_SURROGATE_BASE = 0xDC00;

bool IsJsonWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HEX[(unit >> shift) & 0xF];
    }
}

void AppendEscaped(std::string& out, char32_t point) {
    switch (point) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    // The switch has already handled the quotation mark and backslash, so the rest of this range
    // can be copied unchanged.
    if (point >= FIRST_PRINTABLE && point < FIRST_NON_ASCII) {
        out += static_cast<char>(point);
    } else if (point < BMP_LIMIT) {
        AppendUnicodeEscape(out, point);
    } else {
        const char32_t offset = point - BMP_LIMIT;
        AppendUnicodeEscape(out, HIGH_SURROGATE_BASE + (offset >> 10));
        AppendUnicodeEscape(out, LOW_SURROGATE_BASE + (offset & 0x3FF));
    }
}

}  // namespace

bool IsBareJsonInt32(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsJsonWhiteSpace(text[first])) {
        ++first;
    }
    while (last > first && IsJsonWhiteSpace(text[last - 1])) {
        --last;
    }
    std::string_view number = text.substr(first, last - first);
    const bool negative = !number.empty() && number.front() == '-';
    if (negative) {
        number.remove_prefix(1);
    }
    // Refuses empty text, a lone "-", and leading zeros such as "007" or "-01"; "0" and "-0" pass.
    if (number.empty() || (number.size() > 1 && number.front() == '0')) {
        return false;
    }
    // Magnitude limit: 2147483647, or 2147483648 for a negative value.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the sum from overflowing however long the text is:
        // magnitude never exceeds the limit before the next multiplication, so it stays below 22
        // billion, far within 64 bits. "2147483648" is refused at its last digit, while
        // "-2147483648" passes.
        if (magnitude > limit) {
            return false;
        }
    }
    return true;
}

std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint point = ReadCodePoint(text, pos);
        AppendEscaped(out, point.valid ? point.value : REPLACEMENT_CHARACTER);
        pos += point.length;
    }
    out += '"';
    return out;
}

}  // namespace Vantor
