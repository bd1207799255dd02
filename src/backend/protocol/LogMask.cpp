// E-mail masking for log lines: one forward pass that knows whether it is inside a JSON string or a URL's
// query, and where the value holding the next '@' started.
#include "backend/protocol/LogMask.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Vantor {
namespace {

constexpr char AT_SIGN = '@';
constexpr char JSON_QUOTE = '"';
constexpr char JSON_ESCAPE = '\\';
constexpr std::string_view LOCAL_PART_MASK = "***";
// What stands before a JSON string's opening quote (blanks aside).
constexpr std::string_view STRING_OPENERS = "{[,:";
constexpr std::string_view SCHEME_END = "://";
constexpr char QUERY_START = '?';
constexpr char QUERY_PAIR_SEPARATOR = '&';
constexpr char QUERY_KEY_END = '=';

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct LocalPart {
    std::size_t start;
    std::size_t at;
};

class LocalPartScan {
  public:
    explicit LocalPartScan(std::string_view text) : text(text) {}

    std::vector<LocalPart> Run() {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == AT_SIGN) {
                At(i);
            } else if (inString) {
                InString(c, i);
            } else if (!OpensString(c, i)) {
                // A JSON string holds one value whole, so only text outside strings has a query.
                OutsideStrings(c);
                Query(c, i);
            }
        }
        return std::move(parts);
    }

  private:
    void At(std::size_t at) {
        const std::size_t start = std::max(valueStart, floor);
        if (start < at) parts.push_back({start, at});
        floor = at + 1;
        StartValue(at + 1);
        // What stood before the address is gone from the masked text: nothing of it shapes what follows.
        lastMark = AT_SIGN;
        if (!inString) depth = 0;
    }

    void StartValue(std::size_t at) {
        valueStart = at;
        sawScheme = false;
        inQuery = false;
    }

    void InString(char c, std::size_t& i) {
        // An escape is stepped over whole, but "\@" still shows an address: its '@' is read next.
        if (c == JSON_ESCAPE && i + 1 < text.size() && text[i + 1] != AT_SIGN) {
            ++i;
        } else if (c == JSON_QUOTE) {
            // The value around the string goes on: in {"john doe"@x.com} the string is part of a local part.
            // After a string that held an address, its closing quote is where the next value may start.
            inString = false;
            valueStart = outerValueStart;
            if (floor > stringStart) floor = i + 1;
            lastMark = JSON_QUOTE;
        }
    }

    bool OpensString(char c, std::size_t i) {
        if (c != JSON_QUOTE || depth == 0 || STRING_OPENERS.find(lastMark) == std::string_view::npos)
            return false;
        inString = true;
        outerValueStart = valueStart;
        stringStart = i + 1;
        StartValue(stringStart);
        return true;
    }

    void OutsideStrings(char c) {
        if (IsBlank(c)) return;
        if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
        lastMark = c;
    }

    void Query(char c, std::size_t i) {
        if (!inQuery) {
            if (text.substr(i, SCHEME_END.size()) == SCHEME_END) {
                sawScheme = true;
            } else if (c == QUERY_START && sawScheme) {
                inQuery = true;
                keyOpen = true;
                valueStart = i + 1;
            }
        } else if (c == QUERY_PAIR_SEPARATOR) {
            keyOpen = true;
        } else if (c == QUERY_KEY_END && keyOpen) {
            keyOpen = false;
            valueStart = i + 1;
        }
    }

    const std::string_view text;
    std::vector<LocalPart> parts;
    std::size_t valueStart = 0;       // where the value that holds the next '@' starts
    std::size_t outerValueStart = 0;  // inside a JSON string: where the value around the string started
    std::size_t floor = 0;            // just after the last '@': no local part reaches back over it
    std::size_t stringStart = 0;      // the first character of the JSON string last opened
    bool inString = false;
    int depth = 0;           // JSON objects and arrays open outside strings
    char lastMark = '\0';    // the last character outside strings that is not blank
    bool sawScheme = false;  // "://" since the value started: a '?' then starts a query
    bool inQuery = false;
    bool keyOpen = false;  // in a query, the current parameter's key has not ended yet
};

}  // namespace

std::string MaskEmails(std::string_view text) {
    if (text.find(AT_SIGN) == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const LocalPart& part : LocalPartScan(text).Run()) {
        out.append(text.substr(copied, part.start - copied)).append(LOCAL_PART_MASK);
        copied = part.at;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace Vantor
