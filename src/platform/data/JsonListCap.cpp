/*
 * Rebuilds a JSON object as new text in one forward pass of simdjson's on-demand parser.
 * CapJsonList walks the members and hands each to Member, which copies the value's raw text
 * through RawText or, for an array under the wanted name, copies its first elements and counts
 * them all. A parse error at any step abandons the whole result.
 */
#include "platform/data/JsonListCap.h"

#include <simdjson.h>

#include <nlohmann/json.hpp>

namespace kolibri {
namespace {

namespace od = simdjson::ondemand;

// The text of any value as written.
simdjson::error_code RawText(od::value value, std::string_view& text) {
    od::json_type type;
    if (auto error = value.type().get(type)) return error;
    if (type == od::json_type::object) {
        od::object object;
        if (auto error = value.get_object().get(object)) return error;
        return object.raw_json().get(text);
    }
    if (type == od::json_type::array) {
        od::array array;
        if (auto error = value.get_array().get(array)) return error;
        return array.raw_json().get(text);
    }
    text = value.raw_json_token();
    return simdjson::SUCCESS;
}

// The key is compared unescaped, so one spelled with escapes still matches, and is then escaped
// afresh for the output.
simdjson::error_code Member(od::field& field, std::string_view member, std::size_t keep, CappedJson& out) {
    std::string_view key;
    if (auto error = field.unescaped_key().get(key)) return error;
    od::value& value = field.value();
    out.text += nlohmann::json(std::string(key)).dump() + ":";
    od::json_type type;
    if (auto error = value.type().get(type)) return error;
    if (key != member || type != od::json_type::array) {
        std::string_view text;
        if (auto error = RawText(value, text)) return error;
        out.text += text;
        return simdjson::SUCCESS;
    }
    od::array array;
    if (auto error = value.get_array().get(array)) return error;
    out.text += "[";
    // The count restarts here, so if the name occurs twice with an array, the later one sets it.
    out.listed = 0;
    for (auto element : array) {
        od::value item;
        if (auto error = std::move(element).get(item)) return error;
        // Counting goes on past the cut: with `keep` 2 and five elements, two are copied and
        // `listed` ends at 5.
        if (out.listed++ >= keep) continue;  // skipped unread
        std::string_view text;
        if (auto error = RawText(item, text)) return error;
        // `listed` already includes this element, so it is 1 for the first, which takes no comma.
        out.text += std::string(out.listed > 1 ? "," : "") + std::string(text);
    }
    out.text += "]";
    return simdjson::SUCCESS;
}

}  // namespace

// On-demand parsing reads only what is asked for: the skipped elements cost a structural scan, and no
// memory in proportion to them is touched but the scan's own index.
std::optional<CappedJson> CapJsonList(std::string_view json, std::string_view member, std::size_t keep) {
    // simdjson may read a little past the end of its input, hence the padded copy. It must outlive
    // the document, whose raw text views point into it.
    const simdjson::padded_string padded(json);
    od::parser parser;
    od::document document;
    if (parser.iterate(padded).get(document)) return std::nullopt;
    od::object object;
    if (document.get_object().get(object)) return std::nullopt;
    CappedJson out;
    out.text = "{";
    bool first = true;
    for (auto field : object) {
        od::field f;
        if (std::move(field).get(f)) return std::nullopt;
        out.text += first ? "" : ",";
        first = false;
        if (Member(f, member, keep, out)) return std::nullopt;
    }
    out.text += "}";
    const char* rest = nullptr;
    // At the end of the input current_location gives an error, which is the good case here;
    // success means text is left over.
    if (!document.current_location().get(rest)) return std::nullopt;  // more after the object
    return out;
}

}  // namespace kolibri
