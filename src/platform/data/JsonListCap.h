// Cuts a long list out of a JSON reply before anything decodes it: the text of a JSON object with one of
// its array members kept to its first elements, and how many that array held. The elements past the cut
// are skipped by simdjson without being built; what is kept is copied as it was written, for the usual
// decoder to read with its own rules.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolibri {

struct CappedJson {
    std::string text;        // the object, the array member holding at most `keep` elements
    std::size_t listed = 0;  // elements the array held; 0 when the member is absent or not an array
};

// Nothing when `json` is not a JSON object. Elements past the cut are checked for their structure only.
[[nodiscard]] std::optional<CappedJson> CapJsonList(std::string_view json, std::string_view member,
                                                    std::size_t keep);

}  // namespace kolibri
