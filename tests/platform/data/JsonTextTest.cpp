// ParseJsonText against nlohmann's own parser: every text comes out as nlohmann reads it, down to the
// number types and the bits of every float, and every text nlohmann refuses is a DataError carrying
// nlohmann's message, whichever library did the reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/data/JsonReader.h"
#include "platform/data/ReadFile.h"
#include "support/CaseName.h"

namespace kolibri {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// The first difference between two values as "where: what", or "" when there is none. Types count, and
// floats compare bit for bit: operator== takes 1 and 1.0, or 0.0 and -0.0, as equal. The one exception is
// the integer zero, whose sign nlohmann keeps for "-0" (a signed zero) and simdjson does not (an unsigned
// one): it reads as 0 either way.
// One pair of values against each other, before their members are.
std::string NodeDifference(const json& ours, const json& theirs, const std::string& where) {
    // is_number_integer holds for signed and unsigned alike, so this lets through a signed zero
    // against an unsigned one and no other mix of types.
    const bool zeros = ours.is_number_integer() && theirs.is_number_integer() && ours == 0 && theirs == 0;
    // type() tells signed, unsigned and floating numbers apart, so 7 against 7.0 is reported here
    // although operator== calls them equal.
    if (ours.type() != theirs.type() && !zeros)
        return where + ": " + ours.type_name() + " " + ours.dump() + " against " + theirs.type_name() + " " +
               theirs.dump();
    if (ours.is_number_float()) {
        const bool same = std::bit_cast<std::uint64_t>(ours.get<double>()) ==
                          std::bit_cast<std::uint64_t>(theirs.get<double>());
        return same ? "" : where + ": " + ours.dump() + " against " + theirs.dump();
    }
    // For arrays and objects only the number of members is compared here; the members themselves
    // are left to Difference. Strings, booleans, integers and null are settled by value.
    if (ours.size() != theirs.size() || (ours.is_primitive() && ours != theirs))
        return where + ": " + ours.dump() + " against " + theirs.dump();
    return "";
}

// Walked with a list of its own instead of recursion: the nesting tests go thousands of levels deep, deeper
// than a sanitized build's stack holds frames.
std::string Difference(const json& ours, const json& theirs) {
    // Points into the two documents, which must stay alive and unchanged during the walk. The path
    // is built up on the way down, for example $.c.d[0].
    struct Pending {
        const json* ours;
        const json* theirs;
        std::string where;
    };
    std::vector<Pending> pending{{&ours, &theirs, "$"}};
    while (!pending.empty()) {
        // Taken out before pop_back destroys the element, and needed as a copy of its own because
        // the pushes below may move the vector's storage.
        const Pending p = std::move(pending.back());
        pending.pop_back();
        // Must come before the members are queued: equal type and size are what make it valid to
        // index both arrays with one i and to step both objects together.
        if (std::string d = NodeDifference(*p.ours, *p.theirs, p.where); !d.empty()) return d;
        // Marks where this node's members begin, so that the reversal below leaves the nodes
        // already waiting in place.
        const std::size_t first = pending.size();
        if (p.ours->is_array())
            for (std::size_t i = 0; i < p.ours->size(); ++i)
                pending.push_back({&(*p.ours)[i], &(*p.theirs)[i], p.where + "[" + std::to_string(i) + "]"});
        if (p.ours->is_object())
            for (auto a = p.ours->begin(), b = p.theirs->begin(); a != p.ours->end(); ++a, ++b) {
                // nlohmann's objects iterate in key order, not in the order of the text, so equal
                // objects show the same key at each step. With equal sizes, a key missing on one
                // side appears here as two different names.
                if (a.key() != b.key())
                    return p.where + ": key \"" + a.key() + "\" against \"" + b.key() + "\"";
                pending.push_back({&*a, &*b, p.where + "." + a.key()});
            }
        // The first member is compared first, as a reader would look.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    return "";
}

TEST(JsonText, ReadsEveryAssetAsNlohmannDoes) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KOLIBRI_ASSETS_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // With no files found, the loop would compare nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        // Stops the test here because the next line dereferences the text.
        ASSERT_TRUE(text) << file;
        EXPECT_EQ(Difference(ParseJsonText(*text, file.string()), json::parse(*text)), "") << file;
    }
}

// The text is a std::string because some cases contain NUL bytes, which a C string could not carry
// past the first.
struct Case {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its reports. The text
// could be thousands of brackets, hold NUL bytes or be invalid UTF-8.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// `depth` arrays or objects, one inside the other, around `inner`.
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    // Nested(2, "[", "]") gives [[]], and two levels of {"a": around 1 give {"a":{"a":1}}.
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// nlohmann's value of the text, or its message in the DataError that names the file.
void ExpectAsNlohmann(const std::string& text) {
    // Stays empty when nlohmann refuses the text, and that alone decides which of the two outcomes
    // is demanded below.
    std::optional<json> theirs;
    std::string message;
    try {
        theirs = json::parse(text);
    } catch (const json::exception& e) {
        message = e.what();
    }
    if (theirs) {
        // Outside any try block, so a DataError for a text that nlohmann accepts escapes and fails
        // the test.
        EXPECT_EQ(Difference(ParseJsonText(text, "case.json"), *theirs), "");
        return;
    }
    try {
        ParseJsonText(text, "case.json");
        ADD_FAILURE() << "accepted what nlohmann refuses: " << message;
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "case.json");
        // The message must match word for word, including the position nlohmann gives.
        EXPECT_EQ(e.Reason(), "invalid JSON: " + message);
    }
}

class Texts : public ::testing::TestWithParam<Case> {};

TEST_P(Texts, ComeOutAsNlohmannReadsThem) {
    ExpectAsNlohmann(GetParam().text);
}

// The rows state no expected result, since nlohmann decides it when the test runs; a new case
// needs only a name and a text. Some outcomes are easy to misjudge: 18446744073709551616 is one
// above the largest unsigned 64-bit integer and comes out as a float, while 1e400 is refused. A
// NUL after the value ends the input for nlohmann, so the trailing text is not looked at. Nesting
// of 1100 passes simdjson's default depth limit of 1024 but is still valid for nlohmann. Texts
// with embedded NUL bytes need the s suffix, or they would be cut short.
INSTANTIATE_TEST_SUITE_P(
    JsonText, Texts,
    ::testing::Values(
        // Strings
        Case{"EveryEscape", R"("\"\\\/\b\f\n\r\t")"},
        Case{"UnicodeEscapes", R"(["\u0041\u00e9\u07FF\u0800\u20AC\uFFFF", "a\u0000b"])"},
        Case{"SurrogatePairs", R"(["\ud83d\ude00", "\uD834\uDD1E", "\uDBFF\uDFFF"])"},
        Case{"MultiByteUtf8",
             "[\"\xC2\x80\xDF\xBF\", \"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\", "
             "\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\", \"\x7F caf\xC3\xA9\"]"},
        Case{"ShortLongAndEmptyStrings", R"(["", "a", "longer than any small-string buffer"])"},
        Case{"EscapedKeys", R"({"a\nb": 1, "\u00e9": 2, "": 3})"},
        // Numbers
        Case{"Zeros", "[0, -0, 0.0, -0.0, 0e0, -0E-0]"},
        Case{"Exponents", "[1e2, 1E-2, 1.5e+3, -12.5E3, 2e-5]"},
        Case{"Fractions", "[0.1, 0.22, 3.141592653589793, -1.0, 123456789012345678901234567890.5]"},
        Case{"ExactAndInexactDigits",
             "[9007199254740992.0, 9007199254740993.0, 900719925474099.7, 0.30000000000000004, "
             "123456789012345678e-5, 1e-7, 0.000000000000000000000000001]"},
        Case{"ExactAndInexactPowers", "[1e22, 1e23, 4.35e-22, 3e-23, 7E+22, 1.5e300, 2e-300]"},
        Case{"DoubleLimits", "[1.7976931348623157e308, 2.2250738585072014e-308, -1e-300]"},
        Case{"IntegerLimits", "[18446744073709551615, 9223372036854775808, -9223372036854775808, 42, -7]"},
        Case{"IntegerBeyondUnsigned", "18446744073709551616"},
        Case{"IntegerBeyondSigned", "-9223372036854775809"}, Case{"FloatOverflow", "[1e400]"},
        Case{"NegativeFloatOverflow", "-1e400"}, Case{"FloatUnderflow", "1e-400"},
        Case{"Subnormal", "[5e-324, 2.225e-308]"},
        // Structure
        Case{"Literals", "[true, false, null]"}, Case{"EmptyContainers", R"([{}, [], {"a": []}, [[]]])"},
        Case{"KeysInAnyOrder", R"({"b": 1, "a": {"d": 2, "c": 3}})"},
        Case{"DuplicateKeysKeepTheLastValue",
             R"({"a": 1, "b": [1], "a": "two", "b": null, "c": {"x": 1}, "c": [2]})"},
        Case{"WhitespaceEverywhere",
             " \t\r\n{ \t\r\n\"a\" \t\r\n: \t\r\n[ \t\r\n1 \t\r\n, \t\r\n\"b\" \t\r\n] "
             "\t\r\n, \"c\":true} \t\r\n"},
        Case{"BareValues", R"("text")"}, Case{"ArraysAtSimdjsonsDepthLimit", Nested(1024, "[", "]")},
        Case{"ObjectsAtSimdjsonsDepthLimit", Nested(1024, R"({"a":)", "}", "1")},
        Case{"ArraysBeyondIt", Nested(1100, "[", "]")},
        Case{"ObjectsBeyondIt", Nested(1100, R"({"a":)", "}", "1")}, Case{"ByteOrderMark", "\xEF\xBB\xBF{}"},
        Case{"NulAfterTheValue", "[1]\0 trailing"s},
        // Not JSON
        Case{"Empty", ""}, Case{"OnlyWhitespace", " \t\r\n"}, Case{"TrailingCommaInArray", "[1,]"},
        Case{"TrailingCommaInObject", R"({"a": 1,})"}, Case{"LeadingComma", "[,1]"},
        Case{"MissingComma", "[1 2]"}, Case{"MissingColon", R"({"a" 1})"}, Case{"MissingValue", R"({"a":})"},
        Case{"UnquotedKey", "{a: 1}"}, Case{"NonStringKey", "{1: 1}"}, Case{"SingleQuotes", "['a']"},
        Case{"Unclosed", R"({"a": [1, 2})"}, Case{"ExtraClose", "[1]]"}, Case{"LeadingZero", "01"},
        Case{"NegativeLeadingZero", "[-01]"}, Case{"DoubleZero", "[00]"}, Case{"PlusSign", "+1"},
        Case{"BareMinus", "[-]"}, Case{"DoubleMinus", "--1"}, Case{"NoFractionDigits", "[1.]"},
        Case{"NoIntegerDigits", "[.5]"}, Case{"NoExponentDigits", "[1e]"},
        Case{"SignedEmptyExponent", "[1e+]"}, Case{"DotBeforeExponent", "[1.e5]"},
        Case{"Hexadecimal", "[0x10]"}, Case{"NotANumber", "[NaN, Infinity]"},
        Case{"MisspeltLiterals", "[tru]"}, Case{"CapitalLiteral", "True"}, Case{"TruncatedLiteral", "nul"},
        Case{"UnknownEscape", R"("\x41")"}, Case{"CapitalUEscape", R"("\U0041")"},
        Case{"ShortUnicodeEscape", R"("\u12")"}, Case{"NonHexUnicodeEscape", R"("\u12G4")"},
        Case{"BackslashAtTheEnd", "\"\\"}, Case{"LoneHighSurrogate", R"("\ud800")"},
        Case{"LoneLowSurrogate", R"("\udc00")"}, Case{"HighSurrogateThenCharacter", R"("\ud800x")"},
        Case{"HighSurrogateThenNonSurrogate", R"("\ud800\u0041")"},
        Case{"TwoHighSurrogates", R"("\ud800\ud800")"}, Case{"RawControlCharacter", "\"a\x01b\""},
        Case{"RawTab", "\"a\tb\""}, Case{"RawNewline", "[\"a\nb\"]"}, Case{"RawNul", "\"a\0b\""s},
        Case{"StrayContinuationByte", "\"\x80\""}, Case{"OverlongTwoBytes", "\"\xC0\xAF\""},
        Case{"OverlongC1", "\"\xC1\xBF\""}, Case{"OverlongThreeBytes", "\"\xE0\x80\xAF\""},
        Case{"OverlongFourBytes", "\"\xF0\x80\x80\xAF\""}, Case{"EncodedSurrogate", "\"\xED\xA0\x80\""},
        Case{"AboveLastCodePoint", "\"\xF4\x90\x80\x80\""}, Case{"LeadByteF5", "\"\xF5\x80\x80\x80\""},
        Case{"ByteFF", "\"\xFF\""}, Case{"SequenceCutByQuote", "\"\xE2\x82\""},
        Case{"InvalidUtf8InKey", "{\"\xC3\x28\": 1}"}, Case{"UnterminatedString", R"(["abc)"},
        Case{"TrailingGarbage", "[1] x"}, Case{"TwoValues", "1 2"}, Case{"LineComment", "// note\n1"},
        Case{"BlockComment", "[1 /* note */]"}, Case{"VerticalTab", "\v1"}, Case{"FormFeed", "\f1"},
        Case{"NoBreakSpace",
             "\xC2\xA0"
             "1"}),
    test::CaseName());

TEST(JsonText, ReadsGeneratedNumbersBitForBitAsNlohmann) {
    // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    // May start with a zero, so it is used only after a first digit or a decimal point.
    const auto digits = [&random](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    // The upper end is included: upTo(18) gives 0 to 18.
    const auto upTo = [&random](int most) {
        return static_cast<int>(random() % static_cast<unsigned>(most + 1));
    };
    for (int i = 0; i < 20'000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int whole = upTo(18);
        // JSON allows no leading zero, so a longer whole part starts with 1 to 9: whole = 3 might
        // give 407. At most 18 digits also keeps a plain integer within the signed 64-bit range.
        text += whole == 0 ? "0" : std::to_string(1 + random() % 9) + digits(whole - 1);
        // Three numbers in four get a fraction of 1 to 20 digits. Together with the whole part
        // that can be more digits than a double holds, so the rounding is tested too.
        if (random() % 4 != 0) text += "." + digits(1 + upTo(19));
        if (random() % 2 != 0) {
            text += random() % 2 ? "e" : "E";
            text += std::array<const char*, 3>{"", "+", "-"}[random() % 3];
            // The limit keeps results finite and clear of the subnormals: below 1e18 times 1e250
            // at the top, and no smaller than 1e-20 times 1e-250, apart from zero, at the bottom.
            // A larger exponent could make json::parse throw for overflow.
            text += std::to_string(upTo(250));
        }
        // Stops at the first difference instead of reporting up to 20,000 of them.
        ASSERT_EQ(Difference(ParseJsonText(text, "number.json"), json::parse(text)), "") << text;
    }
}

TEST(JsonText, RefusesEveryPrefixOfADocumentWithNlohmannsMessage) {
    // Holds escapes, a surrogate pair, raw two-byte and four-byte characters, literals and nested
    // containers, so that some prefixes end inside each of them. The raw bytes stand in an
    // ordinary literal because a raw string would keep \xC3 as four characters.
    const std::string document =
        R"({"a": [1, -2.5e3, 0, "x\u00e9\n\ud83d\ude00", true, false, null, {}], "b": "caf)"
        "\xC3\xA9\xF0\x9F\x98\x80"
        R"(", "c": {"d": [[-0.0], 18446744073709551615]}})";
    ExpectAsNlohmann(document);
    // Starts with the empty text and stops one byte short of the whole. Each of these prefixes
    // lacks at least the final brace, so nlohmann refuses them all.
    for (std::size_t length = 0; length < document.size(); ++length) {
        // Adds the prefix length to failure messages, which would otherwise point only into
        // ExpectAsNlohmann.
        SCOPED_TRACE(length);
        ExpectAsNlohmann(document.substr(0, length));
    }
}

}  // namespace
}  // namespace kolibri
