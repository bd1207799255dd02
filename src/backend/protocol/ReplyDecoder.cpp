// Reply decoding with nlohmann::json. Leniency inside an object: a text field takes a string as is and a
// number or flag as its JSON text; a number field takes an integer, a real (truncated) or a string holding an
// integer, and reads 0 when the value does not fit 32 bits; a flag takes a boolean, a number (non-zero is
// true) or "true"/"1". Anything else, and every absent key, reads as empty text, 0 or false.
#include "backend/protocol/ReplyDecoder.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Vantor {
namespace {

using nlohmann::json;

constexpr std::string_view WHITE_SPACE = " \t\r\n";

// The result is a view into the argument, so it is valid only while that text lives. For " 30\n"
// first is 1 and the last kept index is 2, which gives length 2 and "30". Text of nothing but
// white space gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

std::optional<json> ParseObject(std::string_view text) {
    // The last argument turns exceptions off: malformed text, including anything left over after
    // the first value, comes back as a discarded value. Arrays and bare values parse but are
    // refused below, since the field readers look up keys.
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// Must be asked before a double is cast to 32 bits, because casting a value out of range is
// undefined behaviour. Both limits are exact as doubles, and NaN fails both comparisons.
bool FitsInt32(double value) {
    return value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           value <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

std::string TextOf(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return {};
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    if (it->is_number() || it->is_boolean()) {
        // 12 becomes "12" and true becomes "true". A success sent as the JSON flag true therefore
        // does not equal "yes", and Succeeded() is false for it.
        return it->dump();
    }
    return {};
}

std::int32_t IntOf(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return 0;
    }
    // Has to come before the is_number_integer() test, which is true for unsigned values too. Read
    // as signed 64 bits, 18446744073709551615 would turn into -1 and pass the range check; here it
    // reads as 0.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                   ? static_cast<std::int32_t>(value)
                   : 0;
    }
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                          value <= std::numeric_limits<std::int32_t>::max();
        return fits ? static_cast<std::int32_t>(value) : 0;
    }
    if (it->is_number_float()) {
        // Truncation comes before the range check, so 2147483647.9 still fits as 2147483647, and
        // -2.9 reads as -2.
        const double value = std::trunc(it->get<double>());
        return FitsInt32(value) ? static_cast<std::int32_t>(value) : 0;
    }
    if (it->is_string()) {
        const std::string_view text = Trimmed(it->get_ref<const std::string&>());
        std::int32_t value = 0;
        // from_chars skips no white space, hence the trimming, and takes no '+'. Requiring end to
        // reach the end of the text refuses "30x" and "12.5", where it stops early. An empty or
        // overflowing string reports an error, so these all read as 0.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? value : 0;
    }
    if (it->is_boolean()) {
        return it->get<bool>() ? 1 : 0;
    }
    return 0;
}

bool FlagOf(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return false;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_number()) {
        // Reading as double covers all three JSON number kinds in one test: -1 and 0.5 are true, 0
        // and -0.0 are false.
        return it->get<double>() != 0.0;
    }
    if (it->is_string()) {
        const std::string_view text = Trimmed(it->get_ref<const std::string&>());
        // The comparison is exact after trimming: " true " counts, while "True", "yes" and "2"
        // read as false.
        return text == "true" || text == "1";
    }
    return false;
}

// Takes the base record by reference, so the ad decoders fill the inherited fields of their own
// record in place and then add the rest.
void FillServerReply(const json& object, ServerReply& reply) {
    reply.success = TextOf(object, "success");
    reply.message = TextOf(object, "message");
    reply.path = TextOf(object, "path");
}

AdUnitData UnitOf(const json& entry) {
    AdUnitData unit;
    if (!entry.is_object()) {
        return unit;  // keeps its place in the list, disabled
    }
    unit.app = TextOf(entry, "app");
    unit.name = TextOf(entry, "name");
    unit.banner = TextOf(entry, "banner");
    unit.interstitial = TextOf(entry, "interstitial");
    unit.reward = TextOf(entry, "reward");
    unit.rewardID = TextOf(entry, "rewardID");
    unit.enabled = FlagOf(entry, "enabled");
    unit.percent = IntOf(entry, "percent");
    unit.testOnly = FlagOf(entry, "testOnly");
    return unit;
}

}  // namespace

std::optional<std::string> DecryptReplyBody(std::string_view body, const MessageCipher& cipher) {
    // Decrypt takes strict Base64 only, so a line break after the body would otherwise make the
    // whole reply fail.
    return cipher.Decrypt(Trimmed(body));
}

bool IsReplyRecord(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // accept() alone would also pass arrays and bare values. Valid JSON whose first character is
    // '{' can only be an object, so these two tests together settle the shape. Empty or blank text
    // stops at the first test, before text[first] is read.
    return first != std::string_view::npos && text[first] == '{' && json::accept(text);
}

// An empty optional means the text was not an object; "{}" still gives a record, with empty texts,
// so callers need Succeeded() as well to tell a good reply.
std::optional<ServerReply> DecodeServerReply(std::string_view text) {
    const std::optional<json> object = ParseObject(text);
    if (!object) {
        return std::nullopt;
    }
    ServerReply reply;
    FillServerReply(*object, reply);
    return reply;
}

std::optional<LoadData> DecodeLoadData(std::string_view text) {
    const std::optional<json> object = ParseObject(text);
    if (!object) {
        return std::nullopt;
    }
    LoadData data;
    // LoadData does not derive from ServerReply, so its success is read here instead of through
    // FillServerReply.
    data.success = TextOf(*object, "success");
    data.mantain = TextOf(*object, "mantain");
    data.update = TextOf(*object, "update");
    data.info = TextOf(*object, "info");
    data.download = TextOf(*object, "download");
    data.ad_enabled = TextOf(*object, "ad_enabled");
    data.frequency = IntOf(*object, "frequency");
    data.elapse = IntOf(*object, "elapse");
    return data;
}

std::optional<AdData> DecodeAdData(std::string_view text) {
    const std::optional<json> object = ParseObject(text);
    if (!object) {
        return std::nullopt;
    }
    AdData data;
    FillServerReply(*object, data);
    data.enabled = FlagOf(*object, "enabled");
    data.frequency = IntOf(*object, "frequency");
    data.elapse = IntOf(*object, "elapse");
    data.perDay = IntOf(*object, "perDay");
    data.ipRating = IntOf(*object, "ipRating");
    data.testMode = FlagOf(*object, "testMode");
    const auto units = object->find("units");
    // A missing "units", or one that is not an array, leaves the list empty and the rest of the
    // configuration still counts.
    if (units != object->end() && units->is_array()) {
        for (const json& entry : *units) {
            // One unit is added per element, whatever its type: [{...}, 5, {...}] gives three
            // units with the middle one disabled, so positions match the reply.
            data.units.push_back(UnitOf(entry));
        }
    }
    return data;
}

std::optional<AdMgrCallResult> DecodeAdMgrCallResult(std::string_view text) {
    const std::optional<json> object = ParseObject(text);
    if (!object) {
        return std::nullopt;
    }
    AdMgrCallResult result;
    FillServerReply(*object, result);
    // An id sent as the number 12 is kept as the text "12".
    result.callid = TextOf(*object, "callid");
    return result;
}

std::optional<AdMgrSSVResult> DecodeAdMgrSSVResult(std::string_view text) {
    const std::optional<json> object = ParseObject(text);
    if (!object) {
        return std::nullopt;
    }
    AdMgrSSVResult result;
    FillServerReply(*object, result);
    // A cap that is absent or unreadable arrives as 0, which callers cannot tell from a 0 the
    // backend sent.
    result.frequency = IntOf(*object, "frequency");
    result.elapse = IntOf(*object, "elapse");
    result.perDay = IntOf(*object, "perDay");
    return result;
}

}  // namespace Vantor
