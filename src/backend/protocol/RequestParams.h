// Request parameters of a backend call: the "k=v&k2=v2" parameter string, the key/value form that callers use
// for user text, and the JSON object that both turn into before encryption.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

struct RequestParam {
    std::string key;
    std::string value;
};

using RequestParams = std::vector<RequestParam>;

// Splits at every '&' into pairs and each pair at '=': key before the first '=', value up to a second '='
// (anything after that is dropped). Empty text gives no pairs. Empty optional when any pair lacks '='
// (including an empty pair from a stray '&'): such a request is abandoned.
[[nodiscard]] std::optional<RequestParams> ParseParamString(std::string_view param);

// {"k":v, "k2":"v2"}: one space after each comma, none after a colon; a value goes bare when it is a valid
// 32-bit JSON integer and quoted otherwise; keys are always quoted. The result is 7-bit ASCII.
[[nodiscard]] std::string ParamsToJson(const RequestParams& params);

// ParseParamString followed by ParamsToJson.
[[nodiscard]] std::optional<std::string> ParamStringToJson(std::string_view param);

// The pairs written back as "k=v&k2=v2", for log lines of the key/value form.
[[nodiscard]] std::string ParamsToQueryText(const RequestParams& params);

}  // namespace Vantor
