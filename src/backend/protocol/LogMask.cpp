// E-mail masking for log lines: one forward pass that knows whether it is inside a JSON string.
#include "backend/protocol/LogMask.h"

#include <algorithm>
#include <vector>

#include "backend/protocol/Utf8Reader.h"

namespace Vantor {
namespace {

constexpr char AT = '@';
constexpr char QUOTE = '"';
constexpr char BACKSLASH = '\\';
constexpr std::string_view MASK = "***";
constexpr std::string_view DELIMITERS = ",:;<>()[]{}";
constexpr char EQUALS = '=';
// After these, the next '=' separates a parameter's key from its value again.
constexpr std::string_view PAIR_STARTS = "&?";
// Length of a JSON "\uXXXX" escape.
constexpr std::size_t UNICODE_ESCAPE_LENGTH = 6;

bool IsBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

// JSON escapes that stand for blanks.
bool IsEscapedBlank(char escaped) {
    return escaped == 'n' || escaped == 't' || escaped == 'r' || escaped == 'b' || escaped == 'f';
}

struct LocalPart {
    std::size_t start;
    std::size_t at;
};

std::size_t EscapeLength(std::string_view text, std::size_t pos) {
    const std::size_t length = pos + 1 < text.size() && text[pos + 1] == 'u' ? UNICODE_ESCAPE_LENGTH : 2;
    return std::min(length, text.size() - pos);
}

std::vector<LocalPart> FindLocalParts(std::string_view text) {
    std::vector<LocalPart> parts;
    bool inString = false;
    bool inQuotedPart = false;    // between \" and \" inside a JSON string
    std::size_t wordStart = 0;    // outside strings: after the last blank or delimiter
    std::size_t stringStart = 0;  // inside a string: its first character, or after its last blank
    std::size_t floor = 0;        // a local part never reaches back over an earlier '@'
    bool keyEnds = true;          // the next '=' ends a parameter's key: a value may hold more of them
    const auto found = [&](std::size_t start, std::size_t at) {
        start = std::max(start, floor);
        if (start < at) {
            parts.push_back({start, at});
        }
        floor = at + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            if (c == QUOTE) {
                inString = true;
                inQuotedPart = false;
                stringStart = i + 1;
            } else if (c == AT) {
                // A quoted local part ("john doe"@x) is a string that ended here: the word takes it in.
                found(wordStart, i);
            } else if (c == EQUALS) {
                if (keyEnds) {
                    wordStart = i + 1;
                    keyEnds = false;
                }
            } else if (IsBlankOrControl(c) || DELIMITERS.find(c) != std::string_view::npos) {
                wordStart = i + 1;
                keyEnds = true;
            } else if (PAIR_STARTS.find(c) != std::string_view::npos) {
                keyEnds = true;
            }
        } else if (c == BACKSLASH) {
            const std::size_t length = EscapeLength(text, i);
            if (length == 2 && text[i + 1] == QUOTE) {
                inQuotedPart = !inQuotedPart;
            } else if (length == 2 && IsEscapedBlank(text[i + 1]) && !inQuotedPart) {
                stringStart = i + length;
            }
            i += length - 1;
        } else if (c == QUOTE) {
            inString = false;
        } else if (c == AT) {
            found(stringStart, i);
        } else if (IsBlankOrControl(c) && !inQuotedPart) {
            stringStart = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string MaskEmails(std::string_view text) {
    if (text.find(AT) == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const LocalPart& part : FindLocalParts(text)) {
        out.append(text.substr(copied, part.start - copied));
        const std::string_view local = text.substr(part.start, part.at - part.start);
        const bool escapedQuote = local.starts_with("\\\"");
        const bool rawQuote = local.front() == QUOTE;
        if (escapedQuote || rawQuote) {
            // A quoted local part stays a quoted one, so the quotes around it keep pairing up.
            const std::string_view quote = escapedQuote ? "\\\"" : "\"";
            out.append(quote).append(MASK).append(quote);
        } else {
            const std::size_t first =
                local.front() == BACKSLASH ? EscapeLength(local, 0) : ReadCodePoint(local, 0).length;
            out.append(local.substr(0, std::min(first, local.size()))).append(MASK);
        }
        copied = part.at;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace Vantor
