// Parameter string splitting and request JSON building.
#include "backend/protocol/RequestParams.h"

#include "backend/protocol/JsonText.h"

namespace Vantor {
namespace {

constexpr char PAIR_SEPARATOR = '&';
constexpr char KEY_SEPARATOR = '=';

// "a=b=c" gives key "a" and value "b"; "a=" gives an empty value and "=x" an empty key, and both
// are accepted.
std::optional<RequestParam> ParsePair(std::string_view pair) {
    const std::size_t firstEquals = pair.find(KEY_SEPARATOR);
    if (firstEquals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = pair.substr(firstEquals + 1);
    // With no second '=' the find returns npos, and substr then takes the whole rest.
    return RequestParam{std::string(pair.substr(0, firstEquals)),
                        std::string(rest.substr(0, rest.find(KEY_SEPARATOR)))};
}

}  // namespace

std::optional<RequestParams> ParseParamString(std::string_view param) {
    RequestParams params;
    // Without this check empty text would reach ParsePair as one empty pair and be refused.
    if (param.empty()) {
        return params;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = param.find(PAIR_SEPARATOR, start);
        // For the last pair end is npos; npos - start is still at least the remaining length, so
        // substr stops at the end of the text.
        std::optional<RequestParam> pair = ParsePair(param.substr(start, end - start));
        if (!pair) {
            // One bad pair discards the pairs already collected.
            return std::nullopt;
        }
        params.push_back(std::move(*pair));
        if (end == std::string_view::npos) {
            return params;
        }
        // After a trailing '&', as in "a=1&", start equals the text's size; substr allows that and
        // yields an empty pair, which fails.
        start = end + 1;
    }
}

// Order and duplicate keys are kept as given; no pairs give "{}".
std::string ParamsToJson(const RequestParams& params) {
    std::string json = "{";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) {
            json += ", ";
        }
        json += JsonQuote(params[i].key);
        json += ':';
        json += IsBareJsonInt32(params[i].value) ? params[i].value : JsonQuote(params[i].value);
    }
    json += '}';
    return json;
}

std::optional<std::string> ParamStringToJson(std::string_view param) {
    const std::optional<RequestParams> params = ParseParamString(param);
    if (!params) {
        return std::nullopt;
    }
    return ParamsToJson(*params);
}

// Nothing is escaped, so a value containing '&' or '=' looks like further pairs in this text.
std::string ParamsToQueryText(const RequestParams& params) {
    std::string text;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) {
            text += PAIR_SEPARATOR;
        }
        text += params[i].key;
        text += KEY_SEPARATOR;
        text += params[i].value;
    }
    return text;
}

}  // namespace Vantor
