/*
 * Turns JSON text into nlohmann values and reads typed, range-checked data out of them. Text goes
 * through simdjson first and through nlohmann only when simdjson refuses it, so the fallback also
 * supplies the error wording. A JsonReader then points at one value inside the parsed tree and
 * hands out further readers for members and elements, which own neither the value nor the tree.
 * Each reader keeps its own list of known keys, filled by its reads and compared with the object's
 * real keys by RejectUnknown, which therefore has to come after the reads. Failures of the typed
 * reads go through Fail, which adds the site to the message.
 */
#include "platform/data/JsonReader.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/data/ReadFile.h"

namespace kolibri {

using nlohmann::json;

namespace {

// simdjson's document as nlohmann's value, with nlohmann's number types: an integer that is not negative is
// unsigned, a negative one signed, and a number with a fraction or an exponent a double. simdjson nests at
// most 1024 levels, so the recursion stays shallow.
json ToJson(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    // The case already proves the type, so the value_unsafe() calls below need no error check.
    switch (element.type()) {
        case Type::OBJECT: {
            const simdjson::dom::object object = element.get_object().value_unsafe();
            json out = json::object();
            auto& members = out.get_ref<json::object_t&>();
            for (const simdjson::dom::key_value_pair member : object) {
                json value = ToJson(member.value);
                // One descent per member, the key built in its node; of two equal keys the last wins, as
                // nlohmann's own parser has it.
                const auto at = members.lower_bound(member.key);
                if (at != members.end() && at->first == member.key) {
                    at->second = std::move(value);
                } else {
                    members.emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(member.key),
                                         std::forward_as_tuple(std::move(value)));
                }
            }
            return out;
        }
        case Type::ARRAY: {
            const simdjson::dom::array items = element.get_array().value_unsafe();
            json out = json::array();
            auto& values = out.get_ref<json::array_t&>();
            // Reserving first avoids moving the finished elements as the list grows.
            values.reserve(items.size());
            for (const simdjson::dom::element item : items) values.push_back(ToJson(item));
            return out;
        }
        case Type::STRING:
            // The json takes its own copy of the characters, so the result does not depend on the
            // parser's buffers.
            return json(element.get_string().value_unsafe());
        case Type::INT64: {
            // simdjson reports an integer that fits in 64 signed bits as INT64 even when it is
            // positive. So 5 arrives here and is stored as unsigned, -5 stays signed, and
            // 9223372036854775808 comes through UINT64 instead.
            const std::int64_t v = element.get_int64().value_unsafe();
            return v < 0 ? json(v) : json(static_cast<std::uint64_t>(v));
        }
        case Type::UINT64:
            return json(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return json(element.get_double().value_unsafe());
        case Type::BOOL:
            return json(element.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            break;
    }
    // Only null gets here, by the break above.
    return json(nullptr);
}

// Why a file could not be read, in words.
std::string ReadProblem(const std::filesystem::path& file) {
    // The overloads taking an error_code report trouble through it instead of throwing, so the
    // caller's DataError is what gets raised.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return "is a folder where a file should be";
    if (!std::filesystem::exists(file, error)) return "does not exist";
    return "cannot be read";
}

// Length of the UTF-8 sequence that starts `text` at `at`; 0 when it is no valid sequence.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    // The cast matters because char may be signed, which would make bytes from 0x80 up negative in
    // the comparisons. The caller guarantees that `at` is inside the text.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    // The lead byte alone gives the length: 0xE2 announces three bytes. 0x80 to 0xBF are
    // continuation bytes and cannot lead, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
    // upwards would pass U+10FFFF.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // This has to precede the reads of later bytes, as a sequence cut off by the end of the text
    // would be read past its end.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90)) {
        // For example E0 9F BF would spell U+07FF, which fits in two bytes, ED A0 80 the surrogate
        // U+D800, and F4 90 80 80 the value 0x110000.
        return 0;
    }
    return length;
}

// Empty when the text is UTF-8 (NUL bytes aside); otherwise what it is instead, in words.
std::string NotUtf8(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return "is UTF-16 text, not UTF-8";
    for (std::size_t at = 0; at < text.size();) {
        // A NUL counts as a failure although it is valid UTF-8, since it hints at a wider
        // encoding: UTF-16 without a byte-order mark holding "{}" is reported at byte 0 or 1,
        // depending on its byte order.
        const std::size_t length = text[at] == '\0' ? 0 : Utf8SequenceAt(text, at);
        if (length == 0) return "is not UTF-8 text (at byte " + std::to_string(at) + ")";
        at += length;
    }
    return {};
}

}  // namespace

json ParseJsonFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) throw DataError({file.string(), "", ""}, ReadProblem(file));
    try {
        return ParseJsonText(*text, file.string());
    } catch (const DataError&) {
        // The parser's own message would quote the bytes it stopped at; text in another encoding is said so.
        if (const std::string problem = NotUtf8(*text); !problem.empty()) {
            throw DataError({file.string(), "", ""}, problem);
        }
        // The bytes are proper UTF-8, so the parser's message describes the real problem and is
        // passed on unchanged.
        throw;
    }
}

json ParseJsonText(std::string_view text, const std::string& file) {
    // simdjson reads our files in under half of nlohmann's instructions. What it refuses goes to nlohmann,
    // which gives the error message with its line and column, or its own value for the few texts it accepts
    // and simdjson does not: a byte-order mark, integers beyond 64 bits (read as doubles), deeper nesting.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // `root` refers to memory owned by `parser`, so the conversion has to finish before this
    // function returns.
    if (parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) return ToJson(root);
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // a parse error, or a number beyond a double's range
        throw DataError({file, "", ""}, std::string("invalid JSON: ") + e.what());
    }
}

JsonReader::JsonReader(const json& value, DataSite site) : value(&value), site(std::move(site)) {}

// Leaves `site` empty and remembers only the parent and the key. Both must stay alive until Site()
// has been called or the reader is gone.
JsonReader::JsonReader(const json& value, const JsonReader& parent, std::string_view key)
    : value(&value), siteParent(&parent), siteKey(key) {}

// Works the site out on first use by asking the parent, which may in turn have to ask its own. The
// result is cached and the parent pointer cleared, so later calls no longer touch the parent. It
// is const but writes mutable fields, so two threads must not share a reader without locking.
const DataSite& JsonReader::Site() const {
    if (siteParent) {
        site = siteParent->SiteOf(siteKey);
        siteParent = nullptr;
    }
    return site;
}

// Keeps the file and drops the field path. The new reader starts with no known keys, so what was
// read through this one does not count there.
JsonReader JsonReader::AsObjectNamed(std::string object) const {
    return JsonReader(*value, {Site().file, std::move(object), ""});
}

void JsonReader::Fail(const std::string& reason) const {
    throw DataError(Site(), reason);
}

void JsonReader::Fail(std::string_view key, const std::string& reason) const {
    throw DataError(SiteOf(key), reason);
}

std::string JsonReader::Number(double v) {
    // With six significant digits %g stays far below 32 characters, even for a value like
    // -1.79769e+308.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Extends the path with a dot only when there is one already: "speed" at the top stays "speed",
// and under "items[2]" it becomes "items[2].speed".
DataSite JsonReader::SiteOf(std::string_view key) const {
    DataSite s = Site();
    if (!s.field.empty()) s.field += '.';
    s.field += key;
    return s;
}

bool JsonReader::IsObject() const {
    return value->is_object();
}
bool JsonReader::IsList() const {
    return value->is_array();
}
bool JsonReader::IsText() const {
    return value->is_string();
}
bool JsonReader::IsNumber() const {
    return value->is_number();
}
bool JsonReader::IsNull() const {
    return value->is_null();
}

bool JsonReader::AsBool() const {
    if (!value->is_boolean()) Fail("expected true or false");
    return value->get<bool>();
}

std::string JsonReader::AsText() const {
    if (!value->is_string()) Fail("expected text");
    return value->get<std::string>();
}

float JsonReader::Checked(double v, float lo, float hi) const {
    const auto slack = [](double bound) { return 1e-6 * std::max(1.0, std::abs(bound)); };
    if (v < lo - slack(lo) || v > hi + slack(hi))
        Fail(Number(v) + " is outside " + Number(lo) + " to " + Number(hi));
    // The clamp keeps the slack from reaching the caller: 1.0000005 is returned as exactly 1, so
    // results always lie within [lo, hi].
    return std::clamp(static_cast<float>(v), lo, hi);
}

float JsonReader::AsFloat(float lo, float hi) const {
    if (!value->is_number()) Fail("expected a number");
    return Checked(value->get<double>(), lo, hi);
}

std::int64_t JsonReader::AsInt64(std::int64_t lo, std::int64_t hi) const {
    // This goes by the stored number type, so 3 is accepted and 3.0, stored as a double, is not.
    if (!value->is_number_integer()) Fail("expected an integer");
    // An unsigned value above INT64_MAX would turn negative in the signed read below and could
    // then slip into the range.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        Fail("integer out of 64-bit range");
    const auto v = value->get<std::int64_t>();
    if (v < lo || v > hi)
        Fail(std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

std::int32_t JsonReader::AsInt(std::int32_t lo, std::int32_t hi) const {
    if (!value->is_number_integer()) Fail("expected an integer");
    // The stored type decides which getter is used, so that a huge unsigned value is not first
    // squeezed into a signed one. 3000000000 fails here, before the caller's own bounds are
    // considered.
    const bool beyond = value->is_number_unsigned() ? value->get<std::uint64_t>() > INT32_MAX
                                                    : value->get<std::int64_t>() < INT32_MIN ||
                                                          value->get<std::int64_t>() > INT32_MAX;
    if (beyond) Fail("integer out of 32-bit range");
    return static_cast<std::int32_t>(AsInt64(lo, hi));
}

namespace {
template <int N>
void ReadNumbers(const JsonReader& r, float* out) {
    const json& j = r.Json();
    // r.Fail throws, so nothing after a call to fail() runs.
    const auto fail = [&r] { r.Fail("expected a list of " + std::to_string(N) + " numbers"); };
    if (!j.is_array() || j.size() != N) fail();
    for (std::size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) fail();
        const double v = j[i].get<double>();
        // In range as a single number is; the element's own reader names it when it is not.
        out[i] = std::abs(v) <= JsonReader::HIGHEST ? static_cast<float>(v) : r[i].AsFloat();
    }
}
}  // namespace

glm::vec2 JsonReader::AsVec2() const {
    glm::vec2 v;
    // Writes through the address of x, relying on glm keeping the components next to each other in
    // order.
    ReadNumbers<2>(*this, &v.x);
    return v;
}
glm::vec3 JsonReader::AsVec3() const {
    glm::vec3 v;
    ReadNumbers<3>(*this, &v.x);
    return v;
}
glm::vec4 JsonReader::AsVec4() const {
    glm::vec4 v;
    ReadNumbers<4>(*this, &v.x);
    return v;
}

glm::vec2 JsonReader::AsRange(float lo, float hi) const {
    if (value->is_number()) {
        const float v = AsFloat(lo, hi);
        return {v, v};
    }
    if (!value->is_array() || value->size() != 2) Fail("expected [min, max]");
    // Both ends are checked and clamped before they are compared, and a bad one is reported under
    // its own index, such as "delay[1]". Equal ends are accepted.
    const glm::vec2 range{(*this)[0].AsFloat(lo, hi), (*this)[1].AsFloat(lo, hi)};
    if (range.x > range.y) Fail("min above max");
    return range;
}

std::size_t JsonReader::Size() const {
    if (!value->is_array()) Fail("expected a list");
    return value->size();
}

JsonReader JsonReader::operator[](std::size_t index) const {
    if (!value->is_array()) Fail("expected a list");
    // The site is built at once, not lazily, because the returned reader may outlive this one. The
    // index must be below Size().
    DataSite s = Site();
    s.field += "[" + std::to_string(index) + "]";
    return JsonReader(value->at(index), std::move(s));
}

// Gives null only for an absent key. A key whose value is JSON null is found, so a typed read of
// it fails on the type rather than keeping the default.
const json* JsonReader::Lookup(std::string_view key) const {
    if (!value->is_object()) Fail("expected an object");
    const auto it = value->find(key);
    return it == value->end() ? nullptr : &*it;
}

void JsonReader::Know(std::string_view key) {
    // Each key is stored once, as a copy, since the caller's view may not last as long as the
    // reader.
    if (std::find(known.begin(), known.end(), key) == known.end()) known.emplace_back(key);
}

bool JsonReader::Has(std::string_view key) const {
    return Lookup(key) != nullptr;
}

std::optional<JsonReader> JsonReader::Find(std::string_view key) {
    const json* found = Lookup(key);
    if (!found) return std::nullopt;
    // Only keys that are there can be unknown, so only those need counting.
    Know(key);
    return JsonReader(*found, SiteOf(key));
}

JsonReader JsonReader::Get(std::string_view key) {
    std::optional<JsonReader> found = Find(key);
    if (!found) Fail(key, "missing");
    return *found;
}

JsonReader JsonReader::Member(std::string_view key) {
    static const json NONE = json::object();
    std::optional<JsonReader> found = Find(key);
    if (!found) return JsonReader(NONE, SiteOf(key));
    if (!found->IsObject()) found->Fail("expected an object");
    return *found;
}

void JsonReader::ForEachMember(const std::function<void(const std::string& key, JsonReader member)>& fn) {
    if (!value->is_object()) Fail("expected an object");
    for (auto it = value->begin(); it != value->end(); ++it) {
        // Marks only the keys of this object. Keys inside a member are tracked by the reader given
        // to `fn`, which has to check them itself if they matter.
        Know(it.key());
        fn(it.key(), JsonReader(*it, SiteOf(it.key())));
    }
}

// The shared shape of every optional read: absent keeps the value, present converts it.
template <class Convert>
bool JsonReader::ReadWith(std::string_view key, Convert&& convert) {
    const json* found = Lookup(key);
    if (!found) return false;
    Know(key);
    // The member's reader is a temporary that ends with this call, which is why it can borrow this
    // reader and the key for its site.
    convert(JsonReader(*found, *this, key));
    return true;
}

bool JsonReader::Read(std::string_view key, bool& out) {
    // The assignment happens only after the conversion has returned, so `out` keeps its old value
    // when the read fails.
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsBool(); });
}
bool JsonReader::Read(std::string_view key, std::string& out) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsText(); });
}
bool JsonReader::Read(std::string_view key, float& out, float lo, float hi) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsFloat(lo, hi); });
}
bool JsonReader::Read(std::string_view key, std::int32_t& out, std::int32_t lo, std::int32_t hi) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsInt(lo, hi); });
}
bool JsonReader::Read(std::string_view key, std::int64_t& out, std::int64_t lo, std::int64_t hi) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsInt64(lo, hi); });
}
bool JsonReader::Read(std::string_view key, glm::vec2& out) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsVec2(); });
}
bool JsonReader::Read(std::string_view key, glm::vec3& out) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsVec3(); });
}
bool JsonReader::Read(std::string_view key, glm::vec4& out) {
    return ReadWith(key, [&](const JsonReader& v) { out = v.AsVec4(); });
}

void JsonReader::Allow(std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) Know(key);
}

// Covers this object's own keys, not those of nested objects. If the code reads "speed" and the
// file says "sped", the optional read quietly returns false and it is this check that reports
// "sped".
void JsonReader::RejectUnknown() const {
    if (!value->is_object()) Fail("expected an object");
    for (auto it = value->begin(); it != value->end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) Fail(it.key(), "unknown field");
}

void JsonReader::AllowOnly(std::initializer_list<std::string_view> keys) {
    // Keys read earlier through this reader stay known too, so the list adds to them rather than
    // replacing them.
    Allow(keys);
    RejectUnknown();
}

}  // namespace kolibri
