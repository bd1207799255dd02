// Parameter string to request JSON: the catalogue's strings, the integer test, escaping, abandoned strings,
// and the key/value form that user text cannot split.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/protocol/RequestParams.h"

namespace Vantor {
namespace {

// Holds one table of parameter strings with their exact JSON and uses it twice: once to compare
// the text, once to parse that text and compare the values with the parsed pairs. Later tests give
// the same data as key/value pairs, which must produce the same JSON for ordinary values and keep
// user text whole where the string form would split it.
struct ParamCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::string param;
    std::optional<std::string> json;  // empty: the request is abandoned
    bool lossy = false;               // malformed UTF-8 cannot read back as sent
};

// Makes GoogleTest show the case name when it prints a parameter.
void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << c.name;
}

// A value goes without quotes only if it is a plain 32-bit integer, with surrounding white space
// allowed. Leading zeros, a plus sign, a fraction or an exponent make it text, so "0012" keeps its
// zeros. Characters outside ASCII become UTF-16 escapes: U+1F600 less 0x10000 is 0xF600, whose
// upper ten bits give d83d and lower ten give de00. A piece without '=' abandons the whole string,
// including the empty piece after a trailing '&'.
const ParamCase PARAM_CASES[] = {
    ParamCase{"ad_req_info", "sus=0&ad=admob", R"({"sus":0, "ad":"admob"})"},
    ParamCase{"ad_req_info_success", "sus=1&ad=adlov", R"({"sus":1, "ad":"adlov"})"},
    ParamCase{"ssv_req", "sp=admob", R"({"sp":"admob"})"},
    ParamCase{"ssv_add", "call=a1&email=", R"({"call":"a1", "email":""})"},
    ParamCase{"ssv_add_all_empty", "call=&email=", R"({"call":"", "email":""})"},
    ParamCase{"digit_call_id_goes_bare", "call=12&email=", R"({"call":12, "email":""})"},
    ParamCase{"leading_zero_call_id_stays_text", "call=0012", R"({"call":"0012"})"},
    ParamCase{"negative", "v=-7", R"({"v":-7})"},
    ParamCase{"zero", "v=0", R"({"v":0})"},
    ParamCase{"negative_zero", "v=-0", R"({"v":-0})"},
    ParamCase{"plus_sign_quoted", "v=+5", R"({"v":"+5"})"},
    ParamCase{"leading_zeros_quoted", "v=007", R"({"v":"007"})"},
    ParamCase{"real_quoted", "v=1.5", R"({"v":"1.5"})"},
    ParamCase{"exponent_quoted", "v=1e3", R"({"v":"1e3"})"},
    ParamCase{"word_quoted", "v=abc", R"({"v":"abc"})"},
    ParamCase{"sign_only_quoted", "v=-", R"({"v":"-"})"},
    ParamCase{"int32_max_bare", "v=2147483647", R"({"v":2147483647})"},
    ParamCase{"int32_max_plus_one_quoted", "v=2147483648", R"({"v":"2147483648"})"},
    ParamCase{"int32_min_bare", "v=-2147483648", R"({"v":-2147483648})"},
    ParamCase{"int32_min_minus_one_quoted", "v=-2147483649", R"({"v":"-2147483649"})"},
    ParamCase{"huge_quoted", "v=99999999999999999999999", R"({"v":"99999999999999999999999"})"},
    ParamCase{"surrounding_spaces_stay_bare", "v= 5 ", R"({"v": 5 })"},
    ParamCase{"surrounding_tab_stays_bare", "v=\t5", "{\"v\":\t5}"},
    ParamCase{"inner_space_quoted", "v=5 5", R"({"v":"5 5"})"},
    ParamCase{"space_only_quoted", "v= ", R"({"v":" "})"},
    ParamCase{"empty_value_quoted", "v=", R"({"v":""})"},
    ParamCase{"empty_key", "=5", R"({"":5})"},
    ParamCase{"second_equals_drops_rest", "a=b=c", R"({"a":"b"})"},
    ParamCase{"quotation_mark_escaped", R"(q=say "hi")", R"({"q":"say \"hi\""})"},
    ParamCase{"backslash_escaped", R"(p=a\b)", R"({"p":"a\\b"})"},
    ParamCase{"quote_in_key_escaped", R"(k"=1)", R"({"k\"":1})"},
    ParamCase{"control_characters_escaped", "v=a\nb\tc\r\x01\x1f", R"({"v":"a\nb\tc\r\u0001\u001f"})"},
    ParamCase{"non_ascii_as_utf16_escape", "email=jos\xc3\xa9@x.com", R"({"email":"jos\u00e9@x.com"})"},
    ParamCase{"astral_as_surrogate_pair", "v=\xf0\x9f\x98\x80", R"({"v":"\ud83d\ude00"})"},
    ParamCase{"fullwidth_digit_quoted", "v=\xef\xbc\x95", R"({"v":"\uff15"})"},
    ParamCase{"invalid_utf8_as_replacement",
              "v=a\xff"
              "b",
              R"({"v":"a\ufffdb"})", true},
    ParamCase{"key_without_equals_abandons", "sus", std::nullopt},
    ParamCase{"trailing_ampersand_abandons", "a=1&", std::nullopt},
    ParamCase{"leading_ampersand_abandons", "&a=1", std::nullopt},
    ParamCase{"double_ampersand_abandons", "a=1&&b=2", std::nullopt},
    ParamCase{"lone_ampersand_abandons", "&", std::nullopt},
    ParamCase{"email_with_ampersand_abandons", "call=a1&email=tom&jerry@x.com", std::nullopt},
};

class ParamStringToJsonTest : public ::testing::TestWithParam<ParamCase> {};

// Compares whole texts, so the space after each comma and the order of keys count as well. An
// empty optional matches only an abandoned string.
TEST_P(ParamStringToJsonTest, BuildsExactlyTheExpectedJsonText) {
    EXPECT_EQ(ParamStringToJson(GetParam().param), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParamStringToJsonTest, ::testing::ValuesIn(PARAM_CASES),
                         [](const ::testing::TestParamInfo<ParamCase>& info) { return info.param.name; });

// Checks the table itself against an independent JSON parser, since an expected text could be
// wrong in the same way as the code.
TEST(ParamStringToJsonTableTest, WritesValidSevenBitJsonWhoseValuesReadBackAsSent) {
    for (const ParamCase& c : PARAM_CASES) {
        const std::optional<std::string> json = ParamStringToJson(c.param);
        if (!json) {
            continue;  // abandoned: nothing is sent
        }
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(std::all_of(json->begin(), json->end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
        const nlohmann::json parsed = nlohmann::json::parse(*json);  // throws on invalid JSON
        // Abandoned rows were skipped above, so a list of pairs exists here.
        const RequestParams params = ParseParamString(c.param).value();
        // The parser keeps one member per key, so a row with a repeated key would fail here;
        // repeated keys have their own test below.
        ASSERT_EQ(parsed.size(), params.size()) << "no duplicate keys in the table";
        for (const RequestParam& p : params) {
            const nlohmann::json& value = parsed.at(p.key);
            if (value.is_number_integer()) {
                // Reads the sent text as a number because the spelling can differ: " 5 " gives 5
                // and "-0" gives 0.
                EXPECT_EQ(value.get<std::int64_t>(), std::stoll(p.value)) << p.key;
            } else if (!c.lossy) {
                EXPECT_EQ(value.get<std::string>(), p.value) << p.key;
            }
        }
    }
}

// Empty text means no parameters and is valid, unlike "&", which holds two pieces without '='.
TEST(ParseParamStringTest, GivesNoPairsForEmptyTextAndKeepsOrderAndDuplicates) {
    EXPECT_EQ(ParseParamString("")->size(), 0u);
    // Compared as text, because a parsed object would lose both the order and the repeated "a".
    EXPECT_EQ(ParamStringToJson("a=1&b=x&a=2"), R"({"a":1, "b":"x", "a":2})");
}

// The integer test must apply to both forms: "12" goes without quotes whether it came from a
// string or from a pair.
TEST(ParamsToJsonTest, KeyValueFormMatchesTheStringFormForEveryCatalogueString) {
    const std::pair<const char*, RequestParams> catalogue[] = {
        {"sus=0&ad=admob", {{"sus", "0"}, {"ad", "admob"}}},
        {"sp=velox", {{"sp", "velox"}}},
        {"call=a1&email=", {{"call", "a1"}, {"email", ""}}},
        {"call=12&email=jo@x.com", {{"call", "12"}, {"email", "jo@x.com"}}},
    };
    for (const auto& [param, pairs] : catalogue) {
        EXPECT_EQ(ParamsToJson(pairs), ParamStringToJson(param)) << param;
    }
}

// The pair form never searches values for '&' or '=', so an address holding them cannot add
// parameters.
TEST(ParamsToJsonTest, UserTextInTheKeyValueFormStaysOneValue) {
    const RequestParams params = {{"call", "a1"}, {"email", "tom&jerry=cat@x.com&sp=fb"}};
    const nlohmann::json parsed = nlohmann::json::parse(ParamsToJson(params));
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.at("email"), "tom&jerry=cat@x.com&sp=fb");
    // The query text joins pairs without escaping, so it cannot be parsed back: this one would
    // split into four pairs instead of two.
    EXPECT_EQ(ParamsToQueryText(params), "call=a1&email=tom&jerry=cat@x.com&sp=fb");
}

// Without escaping, the value's own quotation mark would end the string and give a second key,
// "admin". Exactly one key and the unchanged text show that it stays data.
TEST(ParamsToJsonTest, UserTextCannotCloseTheStringOrAddKeys) {
    const RequestParams params = {{"email", R"(x", "admin":"yes)"}};
    const nlohmann::json parsed = nlohmann::json::parse(ParamsToJson(params));
    EXPECT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed.at("email"), R"(x", "admin":"yes)");
}

}  // namespace
}  // namespace Vantor
