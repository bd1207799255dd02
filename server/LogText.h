// Client text as it may appear in a log line of the development backend: printable ASCII only, and never
// more than a short, fixed length, so that no request can make a line long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolibri::devbackend {

// Header values (a device id, an api name) in a log line.
inline constexpr std::size_t LOGGED_VALUE_LIMIT = 64;
// The decoded parameters of a request in a log line.
inline constexpr std::size_t LOGGED_PARAMS_LIMIT = 200;

// `text` with every byte outside printable ASCII shown as '?', cut to `limit` characters and "..." after.
[[nodiscard]] inline std::string LogText(std::string_view text, std::size_t limit = LOGGED_VALUE_LIMIT) {
    std::string shown(text.substr(0, limit));
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            c = '?';
        }
    }
    return text.size() > limit ? shown + "..." : shown;
}

}  // namespace kolibri::devbackend
