// Our JSON parser against nlohmann's: every text it accepts comes out as nlohmann reads it, down to the
// number types and the sign of a zero; every text nlohmann refuses it declines; and ParseJsonText gives
// nlohmann's value or nlohmann's message either way.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/data/JsonParser.h"
#include "platform/data/JsonReader.h"
#include "platform/data/ReadFile.h"
#include "support/CaseName.h"

namespace kolibri {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// The first difference between two values as "where: what", or "" when there is none. Types count, and
// floats compare bit for bit: operator== takes 1 and 1.0, or 0.0 and -0.0, as equal.
std::string Difference(const json& ours, const json& theirs, const std::string& where = "$") {
    // Types are compared first because nlohmann keeps signed, unsigned and floating numbers apart:
    // 0 is unsigned, -0 is signed and 0.0 is a float. Past this check both sides have the same
    // type, which the typed reads and the walks below rely on.
    if (ours.type() != theirs.type())
        return where + ": " + ours.type_name() + " " + ours.dump() + " against " + theirs.type_name() + " " +
               theirs.dump();
    if (ours.is_number_float()) {
        // Comparing the bit patterns tells 0.0 from -0.0 and catches a result that is off by the
        // last binary digit.
        const bool same = std::bit_cast<std::uint64_t>(ours.get<double>()) ==
                          std::bit_cast<std::uint64_t>(theirs.get<double>());
        return same ? "" : where + ": " + ours.dump() + " against " + theirs.dump();
    }
    // Equal sizes are what keep the two loops below within bounds, since they step through both
    // values but test only the end of ours. Containers of equal size are not compared as a whole
    // here, so that the recursion can name the exact place of a difference.
    if (ours.size() != theirs.size() || (ours.is_primitive() && ours != theirs))
        return where + ": " + ours.dump() + " against " + theirs.dump();
    if (ours.is_array())
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (std::string d = Difference(ours[i], theirs[i], where + "[" + std::to_string(i) + "]");
                !d.empty())
                return d;
    // nlohmann's default object is sorted by key, so the order in the text does not matter and
    // both iterators can advance together.
    if (ours.is_object())
        for (auto a = ours.begin(), b = theirs.begin(); a != ours.end(); ++a, ++b) {
            // With equal sizes, a key missing on one side shows up as a mismatch at this position:
            // {a, b} against {a, c} reports "b" against "c".
            if (a.key() != b.key()) return where + ": key \"" + a.key() + "\" against \"" + b.key() + "\"";
            if (std::string d = Difference(*a, *b, where + "." + a.key()); !d.empty()) return d;
        }
    return "";
}

// nlohmann's reading of a text, or its message.
struct Theirs {
    // Empty exactly when nlohmann threw; the message is then filled, and otherwise it is "".
    std::optional<json> value;
    std::string message;
};

Theirs NlohmannParse(const std::string& text) {
    try {
        return {json::parse(text), ""};
    } catch (const json::exception& e) {
        // The base class is caught, not just parse_error, because a number too large for a double,
        // such as 1e400, raises out_of_range instead.
        return {std::nullopt, e.what()};
    }
}

TEST(JsonParser, ReadsEveryAssetAsNlohmannDoes) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KOLIBRI_ASSETS_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Without this an empty or misplaced asset directory would let the test pass having compared
    // nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        ASSERT_TRUE(text) << file;
        const std::optional<json> ours = JsonParser::Parse(*text);
        // Falling back to nlohmann is not accepted for assets: a declined file fails the test even
        // if nlohmann could read it.
        ASSERT_TRUE(ours) << "declined " << file;
        EXPECT_EQ(Difference(*ours, json::parse(*text)), "") << file;
    }
}

enum class Expect {
    SAME,      // accepted, and identical to nlohmann's value
    EITHER,    // identical to nlohmann's value, or declined and left to nlohmann
    DECLINED,  // not JSON: declined here, refused by nlohmann
};

struct Case {
    const char* name;
    // A std::string and not a C string, so that a case can hold a NUL byte in the middle, written
    // with the s suffix.
    std::string text;
    Expect expect;
};

// GoogleTest finds this overload by the argument's namespace and prints the case by name, not by
// its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// `depth` arrays or objects, one inside the other, around `inner`.
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    // Nested(2, "[", "]", "1") gives [[1]]. Objects need a non-empty inner, since {"a":} is not
    // valid JSON whatever the depth.
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

class Texts : public ::testing::TestWithParam<Case> {};

// Each text goes through our parser and nlohmann's separately, and then through ParseJsonText,
// which must show the same outcome as nlohmann whichever way our parser went.
TEST_P(Texts, ComeOutAsNlohmannReadsThem) {
    const Case& c = GetParam();
    const std::optional<json> ours = JsonParser::Parse(c.text);
    const Theirs theirs = NlohmannParse(c.text);
    // EITHER has no branch of its own: a declined text is fine there, and an accepted one is
    // compared below like any other.
    if (c.expect == Expect::SAME) {
        ASSERT_TRUE(ours) << "declined";
    }
    if (c.expect == Expect::DECLINED) {
        // The streamed part runs only when the check fails, so ours is known to hold a value when
        // it is dereferenced.
        EXPECT_FALSE(ours) << "accepted as " << ours->dump();
        // This checks the table itself: a text that nlohmann accepts must not be listed as
        // invalid.
        EXPECT_FALSE(theirs.value) << "nlohmann accepts it: the case is wrong";
    }
    if (ours) {
        // Accepting more than nlohmann does is a failure for every kind of case, and stopping here
        // also guards the dereference on the next line.
        ASSERT_TRUE(theirs.value) << "accepted what nlohmann refuses: " << theirs.message;
        EXPECT_EQ(Difference(*ours, *theirs.value), "");
    }
    // Through ParseJsonText, accepted or declined: nlohmann's value or its message, naming the file.
    if (theirs.value) {
        EXPECT_EQ(Difference(ParseJsonText(c.text, "case.json"), *theirs.value), "");
    } else {
        // nlohmann refused the text, so ParseJsonText must throw too. Returning normally reaches
        // the failure below, and an exception of another type escapes this handler and fails the
        // test.
        try {
            ParseJsonText(c.text, "case.json");
            ADD_FAILURE() << "ParseJsonText accepted it";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "case.json");
            // The reason is compared whole, so it must carry nlohmann's own message unchanged
            // after the prefix.
            EXPECT_EQ(e.Reason(), "invalid JSON: " + theirs.message);
        }
    }
}

// The number cases sit on edges of exactness. 9007199254740993.0 is 2^53 + 1, which a double
// cannot hold, so it rounds to the even neighbour 9007199254740992; 1e22 is the largest power of
// ten a double holds exactly, and 1e23 is the first that must be rounded. 18446744073709551615 is
// the largest unsigned 64-bit value, and one more is an EITHER case because nlohmann turns it into
// a float. NoBreakSpace splits its literal because a following 1 would be taken as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    JsonParser, Texts,
    ::testing::Values(
        // Strings
        Case{"EveryEscape", R"("\"\\\/\b\f\n\r\t")", Expect::SAME},
        Case{"UnicodeEscapes", R"(["\u0041\u00e9\u07FF\u0800\u20AC\uFFFF", "a\u0000b"])", Expect::SAME},
        Case{"SurrogatePairs", R"(["\ud83d\ude00", "\uD834\uDD1E", "\uDBFF\uDFFF"])", Expect::SAME},
        Case{"MultiByteUtf8",
             "[\"\xC2\x80\xDF\xBF\", \"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\", "
             "\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\", \"\x7F caf\xC3\xA9\"]",
             Expect::SAME},
        Case{"ShortLongAndEmptyStrings", R"(["", "a", "longer than any small-string buffer"])", Expect::SAME},
        Case{"EscapedKeys", R"({"a\nb": 1, "\u00e9": 2, "": 3})", Expect::SAME},
        // Numbers
        Case{"Zeros", "[0, -0, 0.0, -0.0, 0e0, -0E-0]", Expect::SAME},
        Case{"Exponents", "[1e2, 1E-2, 1.5e+3, -12.5E3, 2e-5]", Expect::SAME},
        Case{"Fractions", "[0.1, 0.22, 3.141592653589793, -1.0, 123456789012345678901234567890.5]",
             Expect::SAME},
        Case{"ExactAndInexactDigits",
             "[9007199254740992.0, 9007199254740993.0, 900719925474099.7, 0.30000000000000004, "
             "123456789012345678e-5, 1e-7, 0.000000000000000000000000001]",
             Expect::SAME},
        Case{"ExactAndInexactPowers", "[1e22, 1e23, 4.35e-22, 3e-23, 7E+22, 1.5e300, 2e-300]", Expect::SAME},
        Case{"DoubleLimits", "[1.7976931348623157e308, 2.2250738585072014e-308, -1e-300]", Expect::SAME},
        Case{"IntegerLimits", "[18446744073709551615, 9223372036854775808, -9223372036854775808, 42, -7]",
             Expect::SAME},
        Case{"IntegerBeyondUnsigned", "18446744073709551616", Expect::EITHER},
        Case{"IntegerBeyondSigned", "-9223372036854775809", Expect::EITHER},
        Case{"FloatOverflow", "[1e400]", Expect::EITHER},
        Case{"NegativeFloatOverflow", "-1e400", Expect::EITHER},
        Case{"FloatUnderflow", "1e-400", Expect::EITHER},
        Case{"Subnormal", "[5e-324, 2.225e-308]", Expect::EITHER},
        // Structure
        Case{"Literals", "[true, false, null]", Expect::SAME},
        Case{"EmptyContainers", R"([{}, [], {"a": []}, [[]]])", Expect::SAME},
        Case{"KeysInAnyOrder", R"({"b": 1, "a": {"d": 2, "c": 3}})", Expect::SAME},
        Case{"DuplicateKeysKeepTheLastValue",
             R"({"a": 1, "b": [1], "a": "two", "b": null, "c": {"x": 1}, "c": [2]})", Expect::SAME},
        Case{"WhitespaceEverywhere",
             " \t\r\n{ \t\r\n\"a\" \t\r\n: \t\r\n[ \t\r\n1 \t\r\n, \t\r\n\"b\" \t\r\n] "
             "\t\r\n, \"c\":true} \t\r\n",
             Expect::SAME},
        Case{"BareValues", R"("text")", Expect::SAME},
        Case{"ArraysAtTheDepthLimit", Nested(JsonParser::MAX_DEPTH, "[", "]"), Expect::SAME},
        Case{"ObjectsAtTheDepthLimit", Nested(JsonParser::MAX_DEPTH, R"({"a":)", "}", "1"), Expect::SAME},
        Case{"ByteOrderMark", "\xEF\xBB\xBF{}", Expect::EITHER},
        Case{"NulAfterTheValue", "[1]\0 trailing"s, Expect::EITHER},
        // Not JSON
        Case{"Empty", "", Expect::DECLINED}, Case{"OnlyWhitespace", " \t\r\n", Expect::DECLINED},
        Case{"TrailingCommaInArray", "[1,]", Expect::DECLINED},
        Case{"TrailingCommaInObject", R"({"a": 1,})", Expect::DECLINED},
        Case{"LeadingComma", "[,1]", Expect::DECLINED}, Case{"MissingComma", "[1 2]", Expect::DECLINED},
        Case{"MissingColon", R"({"a" 1})", Expect::DECLINED},
        Case{"MissingValue", R"({"a":})", Expect::DECLINED}, Case{"UnquotedKey", "{a: 1}", Expect::DECLINED},
        Case{"NonStringKey", "{1: 1}", Expect::DECLINED}, Case{"SingleQuotes", "['a']", Expect::DECLINED},
        Case{"Unclosed", R"({"a": [1, 2})", Expect::DECLINED}, Case{"ExtraClose", "[1]]", Expect::DECLINED},
        Case{"LeadingZero", "01", Expect::DECLINED}, Case{"NegativeLeadingZero", "[-01]", Expect::DECLINED},
        Case{"DoubleZero", "[00]", Expect::DECLINED}, Case{"PlusSign", "+1", Expect::DECLINED},
        Case{"BareMinus", "[-]", Expect::DECLINED}, Case{"DoubleMinus", "--1", Expect::DECLINED},
        Case{"NoFractionDigits", "[1.]", Expect::DECLINED}, Case{"NoIntegerDigits", "[.5]", Expect::DECLINED},
        Case{"NoExponentDigits", "[1e]", Expect::DECLINED},
        Case{"SignedEmptyExponent", "[1e+]", Expect::DECLINED},
        Case{"DotBeforeExponent", "[1.e5]", Expect::DECLINED},
        Case{"Hexadecimal", "[0x10]", Expect::DECLINED},
        Case{"NotANumber", "[NaN, Infinity]", Expect::DECLINED},
        Case{"MisspeltLiterals", "[tru]", Expect::DECLINED}, Case{"CapitalLiteral", "True", Expect::DECLINED},
        Case{"TruncatedLiteral", "nul", Expect::DECLINED},
        Case{"UnknownEscape", R"("\x41")", Expect::DECLINED},
        Case{"CapitalUEscape", R"("\U0041")", Expect::DECLINED},
        Case{"ShortUnicodeEscape", R"("\u12")", Expect::DECLINED},
        Case{"NonHexUnicodeEscape", R"("\u12G4")", Expect::DECLINED},
        Case{"BackslashAtTheEnd", "\"\\", Expect::DECLINED},
        Case{"LoneHighSurrogate", R"("\ud800")", Expect::DECLINED},
        Case{"LoneLowSurrogate", R"("\udc00")", Expect::DECLINED},
        Case{"HighSurrogateThenCharacter", R"("\ud800x")", Expect::DECLINED},
        Case{"HighSurrogateThenNonSurrogate", R"("\ud800\u0041")", Expect::DECLINED},
        Case{"TwoHighSurrogates", R"("\ud800\ud800")", Expect::DECLINED},
        Case{"RawControlCharacter", "\"a\x01b\"", Expect::DECLINED},
        Case{"RawTab", "\"a\tb\"", Expect::DECLINED}, Case{"RawNewline", "[\"a\nb\"]", Expect::DECLINED},
        Case{"RawNul", "\"a\0b\""s, Expect::DECLINED},
        Case{"StrayContinuationByte", "\"\x80\"", Expect::DECLINED},
        Case{"OverlongTwoBytes", "\"\xC0\xAF\"", Expect::DECLINED},
        Case{"OverlongC1", "\"\xC1\xBF\"", Expect::DECLINED},
        Case{"OverlongThreeBytes", "\"\xE0\x80\xAF\"", Expect::DECLINED},
        Case{"OverlongFourBytes", "\"\xF0\x80\x80\xAF\"", Expect::DECLINED},
        Case{"EncodedSurrogate", "\"\xED\xA0\x80\"", Expect::DECLINED},
        Case{"AboveLastCodePoint", "\"\xF4\x90\x80\x80\"", Expect::DECLINED},
        Case{"LeadByteF5", "\"\xF5\x80\x80\x80\"", Expect::DECLINED},
        Case{"ByteFF", "\"\xFF\"", Expect::DECLINED},
        Case{"SequenceCutByQuote", "\"\xE2\x82\"", Expect::DECLINED},
        Case{"InvalidUtf8InKey", "{\"\xC3\x28\": 1}", Expect::DECLINED},
        Case{"UnterminatedString", R"(["abc)", Expect::DECLINED},
        Case{"TrailingGarbage", "[1] x", Expect::DECLINED}, Case{"TwoValues", "1 2", Expect::DECLINED},
        Case{"LineComment", "// note\n1", Expect::DECLINED},
        Case{"BlockComment", "[1 /* note */]", Expect::DECLINED},
        Case{"VerticalTab", "\v1", Expect::DECLINED}, Case{"FormFeed", "\f1", Expect::DECLINED},
        Case{"NoBreakSpace",
             "\xC2\xA0"
             "1",
             Expect::DECLINED}),
    test::CaseName());

TEST(JsonParser, ReadsGeneratedNumbersBitForBitAsNlohmann) {
    // The fixed seed repeats the same numbers on every run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    // A count of 0 gives an empty string, which the one-digit whole part below depends on.
    const auto digits = [&random](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    // Both ends are included: upTo(18) yields 0 to 18.
    const auto upTo = [&random](int most) {
        return static_cast<int>(random() % static_cast<unsigned>(most + 1));
    };
    for (int i = 0; i < 20'000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int whole = upTo(18);
        // The value of whole is the number of integer digits. Zero digits are written as "0", and
        // otherwise the first digit is 1 to 9, because JSON forbids leading zeros. At most 18
        // digits fit a signed 64-bit integer, so texts without fraction or exponent never overflow
        // it.
        text += whole == 0 ? "0" : std::to_string(1 + random() % 9) + digits(whole - 1);
        // Three numbers in four get a fraction of 1 to 20 digits, often more digits in total than
        // a double can hold, which forces correct rounding.
        if (random() % 4 != 0) text += "." + digits(1 + upTo(19));
        if (random() % 2 != 0) {
            text += random() % 2 ? "e" : "E";
            text += std::array<const char*, 3>{"", "+", "-"}[random() % 3];
            // The limit of 250 keeps results inside the normal double range: at most 18 integer
            // digits stay below 1e268, and the smallest non-zero fraction, 1e-20, goes down to
            // 1e-270. A finished text may look like -407.25E-12.
            text += std::to_string(upTo(250));
        }
        const std::optional<json> ours = JsonParser::Parse(text);
        // No generated number falls in the overflow or subnormal cases where declining is allowed,
        // so each must be accepted. ASSERT ends the loop at the first failure instead of reporting
        // thousands.
        ASSERT_TRUE(ours) << "declined " << text;
        ASSERT_EQ(Difference(*ours, json::parse(text)), "") << text;
    }
}

TEST(JsonParser, DeclinesEveryPrefixOfADocument) {
    // The outermost value has to be an object, since it stays unclosed until the last byte; a bare
    // number would not do, as 1 is a valid prefix of 12. The content makes some cuts fall inside
    // escapes, a surrogate pair, multi-byte characters, literals and numbers. The middle piece is
    // an ordinary literal because raw strings do not process \x escapes.
    const std::string document =
        R"({"a": [1, -2.5e3, 0, "x\u00e9\n\ud83d\ude00", true, false, null, {}], "b": "caf)"
        "\xC3\xA9\xF0\x9F\x98\x80"
        R"(", "c": {"d": [[-0.0], 18446744073709551615]}})";
    // The complete document must be accepted first, or a mistake in it would make every prefix
    // fail for the wrong reason.
    ASSERT_TRUE(JsonParser::Parse(document));
    // The range starts at the empty text and stops one byte short of the full document.
    for (std::size_t length = 0; length < document.size(); ++length) {
        const std::string prefix = document.substr(0, length);
        EXPECT_FALSE(JsonParser::Parse(prefix)) << prefix;
        // accept only reports validity and does not throw, and it confirms that the prefix really
        // is invalid JSON.
        EXPECT_FALSE(json::accept(prefix)) << prefix;
    }
}

TEST(JsonParser, DeclinesNestingBeyondItsLimitWithoutRecursingIntoIt) {
    // The first depth is one past the limit, next to the cases that must pass exactly at it. The
    // second would exhaust the call stack if the parser went one call deeper per level before
    // checking.
    for (int depth : {JsonParser::MAX_DEPTH + 1, 1'000'000}) {
        EXPECT_FALSE(JsonParser::Parse(Nested(depth, "[", "]"))) << depth;
        // The inner 1 keeps the objects valid, so depth is the only reason left to decline them.
        EXPECT_FALSE(JsonParser::Parse(Nested(depth, R"({"a":)", "}", "1"))) << depth;
    }
}

}  // namespace
}  // namespace kolibri
