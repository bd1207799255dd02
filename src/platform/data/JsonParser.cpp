// One pass over the text with a cursor: every step consumes what it expects or returns false, and a false
// anywhere declines the whole text. Values are built where they end up (map nodes, arrays allocated once);
// integers are read by hand, floats exactly by hand when that is one rounding, else by std::from_chars:
// either way rounded as strtod rounds, which is what nlohmann uses.
#include "platform/data/JsonParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace kolibri {

using nlohmann::json;

namespace {

// What a byte means inside a string.
enum class InString : std::uint8_t { PLAIN, QUOTE, ESCAPE, CONTROL, MULTIBYTE };

constexpr std::array<InString, 256> IN_STRING = [] {
    std::array<InString, 256> kinds{};
    for (std::size_t c = 0; c < kinds.size(); ++c)
        kinds[c] = c < 0x20 ? InString::CONTROL : c >= 0x80 ? InString::MULTIBYTE : InString::PLAIN;
    kinds['"'] = InString::QUOTE;
    kinds['\\'] = InString::ESCAPE;
    return kinds;
}();

InString KindOf(char c) {
    return IN_STRING[static_cast<unsigned char>(c)];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::array<bool, 256> SPACE = [] {
    std::array<bool, 256> space{};
    for (const unsigned char c : {' ', '\n', '\r', '\t'}) space[c] = true;
    return space;
}();

bool IsSpace(char c) {
    return SPACE[static_cast<unsigned char>(c)];
}

// Integers up to 2^53 are exact doubles, and so are the powers of ten up to 10^22.
constexpr std::uint64_t EXACT = std::uint64_t{1} << 53;
constexpr int MAX_EXACT_POWER = 22;
constexpr std::array<double, MAX_EXACT_POWER + 1> POWERS_OF_TEN = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The length of the well-formed UTF-8 sequence at `p`, whose lead byte is 0x80 or above, or 0 when it is
// not one: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8Length(const char* p, const char* end) {
    const auto byte = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0xC2) {
        return 0;
    } else if (lead < 0xE0) {
        length = 2;
    } else if (lead < 0xF0) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    const auto put = [&out](std::uint32_t byte) { out += static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | code >> 6);
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3F));
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::optional<json> JsonParser::Parse(std::string_view text) {
    JsonParser parser(text);
    std::optional<json> value(std::in_place);
    if (!parser.Value(*value, 0)) return std::nullopt;
    parser.SkipSpace();
    if (parser.at != parser.end) return std::nullopt;
    return value;
}

JsonParser::JsonParser(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

inline bool JsonParser::Take(char c) {
    if (at == end || *at != c) return false;
    ++at;
    return true;
}

inline void JsonParser::SkipSpace() {
    while (at != end && IsSpace(*at))
        if (*at++ == '\n') SkipIndentation();
}

bool JsonParser::Value(json& out, int depth) {
    SkipSpace();
    if (at == end) return false;
    switch (*at) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"': {
            std::string_view text;
            if (!String(text)) return false;
            out = text;
            return true;
        }
        case 't':
            out = true;
            return Word("true");
        case 'f':
            out = false;
            return Word("false");
        case 'n':
            out = nullptr;
            return Word("null");
        default:
            return Number(out);
    }
}

bool JsonParser::Object(json& out, int depth) {
    if (depth > MAX_DEPTH) return false;
    ++at;
    out = json(json::value_t::object);
    json::object_t& members = out.get_ref<json::object_t&>();
    SkipSpace();
    if (Take('}')) return true;
    do {
        SkipSpace();
        std::string_view key;
        if (!String(key)) return false;
        SkipSpace();
        if (!Take(':')) return false;
        // A key given twice keeps its last value, as with nlohmann: the value is read over the first one.
        if (!Value(members.emplace(key, nullptr).first->second, depth)) return false;
        SkipSpace();
    } while (Take(','));
    return Take('}');
}

bool JsonParser::Array(json& out, int depth) {
    if (depth > MAX_DEPTH) return false;
    ++at;
    out = json(json::value_t::array);
    json::array_t& elements = out.get_ref<json::array_t&>();
    // The elements wait on a stack shared by all arrays, so that each array is allocated once, at its size.
    const std::size_t first = pending.size();
    SkipSpace();
    if (!Take(']')) {
        do {
            if (!Value(pending.emplace_back(), depth)) return false;
            SkipSpace();
        } while (Take(','));
        if (!Take(']')) return false;
    }
    const auto begin = pending.begin() + static_cast<std::ptrdiff_t>(first);
    elements.assign(std::make_move_iterator(begin), std::make_move_iterator(pending.end()));
    pending.erase(begin, pending.end());
    return true;
}

bool JsonParser::Number(json& out) {
    const char* start = at;
    const bool negative = *at == '-';
    if (negative) ++at;
    if (at == end || !IsDigit(*at)) return false;
    std::uint64_t magnitude = 0;
    bool fits = true;
    if (*at == '0') {
        ++at;
    } else {
        // 18446744073709551615 is the largest: a tenth of it, and a last digit of 5.
        constexpr std::uint64_t TENTH = std::numeric_limits<std::uint64_t>::max() / 10;
        for (; at != end && IsDigit(*at); ++at) {
            const auto digit = static_cast<unsigned>(*at - '0');
            if (magnitude > TENTH || (magnitude == TENTH && digit > 5)) fits = false;
            magnitude = magnitude * 10 + digit;
        }
    }
    if (at != end && (*at == '.' || *at == 'e' || *at == 'E'))
        return Fraction(out, start, negative, fits ? magnitude : EXACT + 1);
    // nlohmann reads integers beyond 64 bits as floats; that is its call.
    if (!fits) return false;
    if (!negative) {
        out = static_cast<json::number_unsigned_t>(magnitude);
        return true;
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return false;
    // Two's complement wraps the magnitude of INT64_MIN onto itself.
    out = static_cast<json::number_integer_t>(0 - magnitude);
    return true;
}

bool JsonParser::Fraction(json& out, const char* start, bool negative, std::uint64_t digits) {
    // `digits` holds the digits read so far as an integer while it is exact, and `scale` the power of ten
    // that multiplies it.
    int scale = 0;
    if (*at == '.') {
        ++at;
        if (at == end || !IsDigit(*at)) return false;
        for (; at != end && IsDigit(*at); ++at) {
            if (digits > EXACT / 10) {
                digits = EXACT + 1;
                continue;
            }
            digits = digits * 10 + static_cast<unsigned>(*at - '0');
            --scale;
        }
    }
    if (at != end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool down = at != end && *at == '-';
        if (at != end && (*at == '+' || *at == '-')) ++at;
        if (at == end || !IsDigit(*at)) return false;
        int exponent = 0;
        for (; at != end && IsDigit(*at); ++at) exponent = std::min(exponent * 10 + (*at - '0'), 100'000);
        scale += down ? -exponent : exponent;
    }
    double value = 0.0;
    if (digits <= EXACT && scale >= -MAX_EXACT_POWER && scale <= MAX_EXACT_POWER) {
        // Both factors are exact doubles, so the one rounding of the product or quotient is the correct one,
        // as strtod's is.
        const auto whole = static_cast<double>(digits);
        value = scale < 0 ? whole / POWERS_OF_TEN[-scale] : whole * POWERS_OF_TEN[scale];
        out = negative ? -value : value;
        return true;
    }
    const auto [stop, error] = std::from_chars(start, at, value);
    // Overflow and underflow are out of range here; nlohmann has its own answer for each.
    if (error != std::errc() || stop != at) return false;
    out = value;
    return true;
}

bool JsonParser::String(std::string_view& out) {
    if (!Take('"')) return false;
    const char* start = at;
    if (!SkipCharacters()) return false;
    if (at != end && *at == '"') {
        out = std::string_view(start, static_cast<std::size_t>(at++ - start));
        return true;
    }
    // Only a string with escapes needs a copy of its own.
    decoded.assign(start, at);
    while (at != end && *at == '\\') {
        ++at;
        if (!Escaped(decoded)) return false;
        const char* run = at;
        if (!SkipCharacters()) return false;
        decoded.append(run, at);
    }
    if (!Take('"')) return false;
    out = decoded;
    return true;
}

bool JsonParser::SkipCharacters() {
    while (at != end) {
        const InString kind = KindOf(*at);
        if (kind == InString::PLAIN) {
            ++at;
        } else if (kind == InString::MULTIBYTE) {
            const std::size_t length = Utf8Length(at, end);
            if (length == 0) return false;
            at += length;
        } else {
            break;
        }
    }
    return true;
}

bool JsonParser::Escaped(std::string& out) {
    if (at == end) return false;
    const char c = *at++;
    switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u': {
            std::uint32_t code = 0;
            if (!CodePoint(code)) return false;
            AppendUtf8(out, code);
            return true;
        }
        default:
            return false;
    }
}

bool JsonParser::CodePoint(std::uint32_t& out) {
    if (!Hex4(out)) return false;
    if (out >= 0xDC00 && out <= 0xDFFF) return false;  // a low surrogate with no high one before it
    if (out < 0xD800 || out > 0xDBFF) return true;
    std::uint32_t low = 0;
    if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    out = 0x10000 + ((out - 0xD800) << 10) + (low - 0xDC00);
    return true;
}

bool JsonParser::Hex4(std::uint32_t& out) {
    if (end - at < 4) return false;
    out = 0;
    for (const char* stop = at + 4; at != stop; ++at) {
        const char c = *at;
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        out = out << 4 | digit;
    }
    return true;
}

bool JsonParser::Word(std::string_view word) {
    if (!std::string_view(at, static_cast<std::size_t>(end - at)).starts_with(word)) return false;
    at += word.size();
    return true;
}

void JsonParser::SkipIndentation() {
    // Indentation comes in runs of spaces: step over them eight at a time.
    constexpr std::uint64_t SPACES = 0x2020202020202020;
    for (std::uint64_t eight = 0; end - at >= 8; at += 8) {
        std::memcpy(&eight, at, sizeof eight);
        if (eight != SPACES) return;
    }
}

}  // namespace kolibri
