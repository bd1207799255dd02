// Header lookup and query values for the api route.
#include "HttpExchange.h"

#include <algorithm>

#include "platform/crypto/Hex.h"

namespace kolibri::devbackend {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   kolibri::crypto::HexDigitValue(text[i + 1]) >= 0 &&
                   kolibri::crypto::HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(kolibri::crypto::HexDigitValue(text[i + 1]) * 16 +
                                     kolibri::crypto::HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
    const auto found = std::find_if(headers.begin(), headers.end(),
                                    [&](const auto& field) { return SameName(field.first, name); });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (PercentDecode(pair.substr(0, equals)) == key) {
            return equals == std::string_view::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
        }
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return std::nullopt;
}

}  // namespace kolibri::devbackend
