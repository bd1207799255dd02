// Strict request-head parsing: CRLF line ends, token names, no folded lines, one unambiguous body length.
#include "HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kolibri::devbackend {
namespace {

// Checks a request head in one forward pass: the request line, then the header fields, then the
// body length and connection rules, which need the complete set of fields. Each stage takes its
// lines from the same shrinking view and copies what it accepts into the result, so a refusal
// still carries what was read before it. The first failing stage stores a status and reason and
// ends the pass. Query strings are left undecoded here and are searched and decoded separately on
// request.
constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view HTTP_PREFIX = "HTTP/1.";
constexpr int HTTP_BAD_REQUEST_STATUS = 400;
// A Content-Length this long is refused as too large before it could overflow.
constexpr std::size_t LENGTH_DIGITS_LIMIT = 18;

// Only ASCII letters change, and the locale plays no part, unlike with std::tolower.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsTokenChar(char c) {
    constexpr std::string_view SYMBOLS = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           SYMBOLS.find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// Bytes above 127 are rejected whether char is signed or not: they are either negative, and so
// below the space, or greater than 0x7f.
bool IsTargetChar(char c) {
    return c > ' ' && c < 0x7f;
}

// Field values may hold visible ASCII, blanks and bytes above 127, never other control characters.
bool IsFieldValue(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || byte >= 0x20 ? byte != 0x7f : false;
    });
}

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// True when the comma-separated list holds `token` (compared without regard to case).
bool ListHas(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // When no comma is left, substr takes the whole remainder, so the last item needs no
        // special case. The list "keep-alive, Close" holds "close".
        if (SameName(TrimBlanks(list.substr(0, comma)), token)) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

int HexDigit(char c) {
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

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". An incomplete or non-hexadecimal
// escape such as "%4" or "%zz" is copied character by character.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // For "%2F" this is 2 * 16 + 15 = 47, the code of '/'; the loop's own increment then
            // skips the last digit.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

class HeadParser {
  public:
    HeadParser(std::string_view head, const HttpLimits& limits) : rest(head), limits(limits) {}

    // Moves the result out, so a parser can be run only once.
    HeadParse Run() {
        if (!RequestLine() || !Fields() || !Framing()) {
            return std::move(result);
        }
        // The method is judged last, so a POST with a malformed header gets 400, and only one that
        // passes the other stages gets 405.
        if (request().method != "GET") {
            // No handler runs, whatever the method; HEAD included, which would otherwise reach GET's.
            Refuse(HTTP_METHOD_NOT_ALLOWED, "only GET is served");
        }
        return std::move(result);
    }

  private:
    HttpRequest& request() { return result.request; }

    // Returns false in every case, so that a stage can record the refusal and stop in one return
    // statement.
    bool Refuse(int status, std::string reason) {
        result.status = status;
        result.reason = std::move(reason);
        return false;
    }

    // Takes the next line without its CRLF. If no CRLF is left, the remainder is the line and the
    // view becomes empty, so later calls return empty lines.
    std::string_view NextLine() {
        const std::size_t end = rest.find(CRLF);
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + CRLF.size());
        return line;
    }

    bool RequestLine() {
        const std::string_view line = NextLine();
        const std::size_t first = line.find(' ');
        const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        // Exactly two spaces are accepted: "GET /a HTTP/1.1" passes, while "GET /a b HTTP/1.1" has
        // a third and is refused.
        if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
            return Refuse(HTTP_BAD_REQUEST_STATUS, "malformed request line");
        }
        const std::string_view method = line.substr(0, first);
        const std::string_view target = line.substr(first + 1, second - first - 1);
        const std::string_view version = line.substr(second + 1);
        if (!IsToken(method)) {
            return Refuse(HTTP_BAD_REQUEST_STATUS, "malformed method");
        }
        // Stored before the target is examined, so that a request refused for its target still
        // shows its method to the observer.
        request().method = method;
        if (target.size() > limits.targetBytes) {
            return Refuse(HTTP_URI_TOO_LONG, "request target too long");
        }
        if (target.empty() || target.front() != '/' ||
            !std::all_of(target.begin(), target.end(), IsTargetChar)) {
            return Refuse(HTTP_BAD_REQUEST_STATUS, "malformed request target");
        }
        request().target = target;
        const std::size_t question = target.find('?');
        request().path = target.substr(0, question);
        request().query =
            question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
        return Version(version);
    }

    bool Version(std::string_view version) {
        if (version.size() == HTTP_PREFIX.size() + 1 && version.starts_with(HTTP_PREFIX) &&
            (version.back() == '0' || version.back() == '1')) {
            request().minorVersion = version.back() - '0';
            return true;
        }
        // Separates a well-formed but unserved version from nonsense: "HTTP/2.0" and "HTTP/1.2"
        // get 505, "HTTP/2" and "http/1.1" get 400.
        const bool looksLikeHttp = version.size() == 8 && version.starts_with("HTTP/") && version[6] == '.' &&
                                   std::isdigit(static_cast<unsigned char>(version[5])) &&
                                   std::isdigit(static_cast<unsigned char>(version[7]));
        return looksLikeHttp ? Refuse(HTTP_VERSION_NOT_SUPPORTED, "only HTTP/1.0 and HTTP/1.1")
                             : Refuse(HTTP_BAD_REQUEST_STATUS, "malformed version");
    }

    bool Fields() {
        // The blank line that closes the head ends the loop, as does running out of input.
        for (std::string_view line = NextLine(); !line.empty(); line = NextLine()) {
            if (line.front() == ' ' || line.front() == '\t') {
                return Refuse(HTTP_BAD_REQUEST_STATUS, "folded header line");
            }
            const std::size_t colon = line.find(':');
            // The name must be a token right up to the colon, so "Host : x" is refused for the
            // space, and ": x" for its empty name.
            if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
                return Refuse(HTTP_BAD_REQUEST_STATUS, "malformed header line");
            }
            const std::string_view value = TrimBlanks(line.substr(colon + 1));
            if (!IsFieldValue(value)) {
                return Refuse(HTTP_BAD_REQUEST_STATUS, "control character in a header");
            }
            // Tested before the field is added: with a limit of 32, the 32nd field is stored and
            // the 33rd is refused.
            if (request().headers.size() == limits.headerCount) {
                return Refuse(HTTP_HEADERS_TOO_LARGE, "too many header fields");
            }
            request().headers.emplace_back(line.substr(0, colon), value);
        }
        return true;
    }

    bool Framing() {
        std::optional<std::string_view> length;
        for (const auto& [name, value] : request().headers) {
            if (SameName(name, "Transfer-Encoding")) {
                request().chunked = true;
            } else if (SameName(name, "Content-Length")) {
                // Repeated lengths are compared as text, so "5" twice is accepted, while "5" and
                // "05" count as a conflict.
                if (length && *length != value) {
                    return Refuse(HTTP_BAD_REQUEST_STATUS, "conflicting Content-Length");
                }
                length = value;
            }
        }
        // Both at once is how requests get smuggled past proxies: refused rather than guessed.
        if (request().chunked && length) {
            return Refuse(HTTP_BAD_REQUEST_STATUS, "Content-Length with Transfer-Encoding");
        }
        if (length && !ContentLength(*length)) {
            return false;
        }
        const std::optional<std::string_view> connection = request().Header("Connection");
        // HTTP/1.1 connections persist unless "close" is listed; HTTP/1.0 connections end unless
        // "keep-alive" is listed.
        request().keepAlive = request().minorVersion == 1 ? !(connection && ListHas(*connection, "close"))
                                                          : connection && ListHas(*connection, "keep-alive");
        return true;
    }

    bool ContentLength(std::string_view text) {
        if (text.empty() ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return Refuse(HTTP_BAD_REQUEST_STATUS, "malformed Content-Length");
        }
        // Counts digits, not magnitude, so leading zeros add to the length too.
        if (text.size() > LENGTH_DIGITS_LIMIT) {
            return Refuse(HTTP_PAYLOAD_TOO_LARGE, "request body too large");
        }
        // The result needs no check, as the text is known to consist of 1 to 18 digits.
        std::from_chars(text.data(), text.data() + text.size(), request().contentLength);
        return true;
    }

    std::string_view rest;
    // A reference, like the view above: the limits and the head text must outlive the parser,
    // which here lasts for one call of ParseRequestHead.
    const HttpLimits& limits;
    HeadParse result;
};

}  // namespace

// The returned view points into this request's headers and is valid only while they are neither
// changed nor destroyed.
std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
    const auto found = std::find_if(headers.begin(), headers.end(),
                                    [&](const auto& field) { return SameName(field.first, name); });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

HeadParse ParseRequestHead(std::string_view head, const HttpLimits& limits) {
    return HeadParser(head, limits).Run();
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        // The name is decoded before it is compared, so "%6Bey=1" matches "key"; in "a=1&a=2" the
        // search for "a" stops at "1".
        if (PercentDecode(pair.substr(0, equals)) == key) {
            // A key without '=' is present with an empty value, which differs from the empty
            // optional for an absent key.
            return equals == std::string_view::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
        }
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return std::nullopt;
}

}  // namespace kolibri::devbackend
