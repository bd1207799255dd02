// Scheme checks for update addresses.
#include "backend/UpdateLink.h"

#include <algorithm>

namespace Vantor {
namespace {

constexpr std::string_view HTTPS = "https://";
constexpr std::string_view MARKET = "market:";
constexpr std::size_t LOGGED_SCHEME_LIMIT = 16;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower is applied to text alone, so prefix must already be lower case, as both constants are. The
// size test comes first because std::equal reads prefix.size() characters from text.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char p, char t) { return p == Lower(t); });
}

bool IsVisibleAscii(std::string_view text) {
    // Bytes from 0x80 up are refused either way: as a signed char they are negative and fail the
    // first test, as an unsigned one they fail the second.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

}  // namespace

bool IsOpenableUpdateUrl(std::string_view url) {
    if (!IsVisibleAscii(url)) {
        return false;
    }
    if (StartsWithIgnoringCase(url, HTTPS)) {
        const std::string_view rest = url.substr(HTTPS.size());
        // A host must follow: not "https:///path", "https://?x" or "https://#x".
        return !rest.empty() && rest.find_first_of("/?#") != 0;
    }
    return StartsWithIgnoringCase(url, MARKET) && url.size() > MARKET.size();
}

std::string UrlSchemeForLog(std::string_view url) {
    // Taking the smallest of the three also covers a missing ':', where find gives npos.
    // "javascript:x" yields "javascript", and a long text without ':' is cut at 16 characters.
    std::string scheme(url.substr(0, std::min({url.find(':'), url.size(), LOGGED_SCHEME_LIMIT})));
    std::replace_if(
        scheme.begin(), scheme.end(), [](char c) { return !IsSchemeChar(c); }, '?');
    return scheme;
}

}  // namespace Vantor
