// The one JSON reader: optional reads keep defaults, ranges hold, and every refusal is a DataError that
// names the file, the object and the field, however deep the field sits.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"
#include "support/TempDir.h"

namespace kolibri {
namespace {

using nlohmann::json;

// Reads one shared JSON object through JsonReader and checks both the values that come out and the
// wording of each refusal. Tests on that object start from a fresh reader made by Clip(), because
// a reader remembers which keys were read or allowed until RejectUnknown looks for the rest. The
// refusal table runs one bad read per row and compares every part of the DataError. Two entries
// are there to be refused: a rot of two numbers and a range running from 2 down to 1. The last
// test goes through ParseJsonFile and real files.
const json CLIP = json::parse(R"({
    "length": 1.5, "loop": true, "name": "swing", "count": 3,
    "joints": {"Head": [{"t": 0, "rot": [0, 10, 0]}, {"t": 2.5, "rot": [0, 0]}]},
    "range": [2, 1]
})");

// The empty third part is the field path at the root; Get and indexing extend it, as far as
// joints.Head[1].t in the table below.
JsonReader Clip() {
    return JsonReader(CLIP, {"humanoid.json", "clip 'swing'", ""});
}

TEST(JsonReader, OptionalReadsKeepTheDefaultWhenAbsentAndTakeTheValueWhenPresent) {
    JsonReader r = Clip();
    // The starting values differ from those in the data, so a read that stored nothing, or one
    // that overwrote a default, would show.
    float length = 0.0f, missing = 7.0f;
    bool loop = false;
    std::string name;
    std::int32_t count = 0;
    EXPECT_TRUE(r.Read("length", length, 0.001f, 10.0f));
    EXPECT_FALSE(r.Read("speed", missing));
    EXPECT_TRUE(r.Read("loop", loop));
    EXPECT_TRUE(r.Read("name", name));
    EXPECT_TRUE(r.Read("count", count, 1, 5));
    EXPECT_EQ(length, 1.5f);
    EXPECT_EQ(missing, 7.0f);
    EXPECT_TRUE(loop);
    EXPECT_EQ(name, "swing");
    EXPECT_EQ(count, 3);
}

TEST(JsonReader, ABoundMissedOnlyByFloatRoundingIsClampedNotRefused) {
    // Floats just above 1 lie about 0.00000012 apart, so this value becomes the first float above
    // 1 and a plain comparison would refuse it.
    const json data = {{"t", 1.0000001}};
    JsonReader r(data, {});
    float t = 0.0f;
    r.Read("t", t, 0.0f, 1.0f);
    EXPECT_EQ(t, 1.0f);
}

TEST(JsonReader, KeysThatNobodyReadOrAllowedAreRefused) {
    JsonReader r = Clip();
    float length = 0.0f;
    r.Read("length", length);
    // Allowed keys count as known without being read. With length read and these four allowed,
    // range is the only one of the six keys left over.
    r.Allow({"loop", "name", "count", "joints"});
    try {
        r.RejectUnknown();
        FAIL() << "accepted an unread key";
    } catch (const DataError& e) {
        EXPECT_EQ(e.Field(), "range");
        EXPECT_EQ(e.Reason(), "unknown field");
    }
    // Allow adds to what the reader already knows, so the same reader now passes.
    r.Allow({"range"});
    EXPECT_NO_THROW(r.RejectUnknown());
}

struct Refusal {
    const char* name;
    // Expected to throw, so no result is passed back for checking.
    std::function<void(JsonReader&)> read;
    const char* field;
    const char* reason;
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheFileTheObjectAndTheField) {
    JsonReader r = Clip();
    try {
        GetParam().read(r);
        // FAIL returns from the test body, so an accepted read does not go on to the catch block.
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "humanoid.json");
        EXPECT_EQ(e.Object(), "clip 'swing'");
        EXPECT_EQ(e.Field(), GetParam().field);
        EXPECT_EQ(e.Reason(), GetParam().reason);
        // For the first row this is "humanoid.json: clip 'swing', speed: missing".
        EXPECT_EQ(std::string(e.what()),
                  std::string("humanoid.json: clip 'swing', ") + GetParam().field + ": " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, Refusals,
    ::testing::Values(
        Refusal{"Missing",
                [](JsonReader& r) {
                    float v;
                    r.Require("speed", v);
                },
                "speed", "missing"},
        Refusal{"WrongType",
                [](JsonReader& r) {
                    bool v;
                    r.Read("name", v);
                },
                "name", "expected true or false"},
        Refusal{"OutOfRange",
                [](JsonReader& r) {
                    float v;
                    // The value 1.5 is valid in itself and is refused only for the narrow bounds
                    // of this call.
                    r.Read("length", v, 0.0f, 1.0f);
                },
                "length", "1.5 is outside 0 to 1"},
        Refusal{"IntegerOutOfRange",
                [](JsonReader& r) {
                    std::int32_t v;
                    r.Read("count", v, 5, 9);
                },
                "count", "3 is outside 5 to 9"},
        Refusal{"FractionForAnInteger",
                [](JsonReader& r) {
                    std::int32_t v;
                    r.Read("length", v);
                },
                "length", "expected an integer"},
        Refusal{"DeepInAList",
                [](JsonReader& r) { r.Get("joints").Get("Head")[1].Get("t").AsFloat(0.0f, 1.5f); },
                "joints.Head[1].t", "2.5 is outside 0 to 1.5"},
        Refusal{"ShortVector", [](JsonReader& r) { r.Get("joints").Get("Head")[1].Get("rot").AsVec3(); },
                "joints.Head[1].rot", "expected a list of 3 numbers"},
        Refusal{"RangeBackwards", [](JsonReader& r) { r.Get("range").AsRange(0.0f, 5.0f); }, "range",
                "min above max"},
        Refusal{"MemberThatIsNoObject", [](JsonReader& r) { r.Member("name"); }, "name",
                "expected an object"},
        Refusal{"UnknownInAMember",
                [](JsonReader& r) {
                    // The readers handed to the callback keep their path from the root, and the
                    // exception passes out through ForEachMember. Key 0 holds t and rot, so
                    // allowing t alone leaves rot to be refused.
                    r.Get("joints").ForEachMember([](const std::string&, JsonReader keys) {
                        JsonReader key = keys[0];
                        key.Allow({"t"});
                        key.RejectUnknown();
                    });
                },
                "joints.Head[0].rot", "unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, AnAbsentMemberReadsAsAnEmptyObjectThatStillNamesItsPlace) {
    JsonReader r = Clip();
    // An absent member gives a reader over nothing, whereas one that is present but no object is
    // refused, as the table shows for name.
    JsonReader none = r.Member("envelope");
    float attack = 0.25f;
    EXPECT_FALSE(none.Read("attack", attack));
    EXPECT_EQ(attack, 0.25f);
    EXPECT_EQ(none.Site().field, "envelope");
}

TEST(JsonReader, FilesThatCannotBeReadOrParsedAreNamedAndTheFaultSaidInWords) {
    test::TempDir dir;
    dir.Write("broken.json", R"({"clips": )");
    // The length is given because the text is full of NUL bytes, where a plain C string would end:
    // 2 bytes of byte order mark and 7 characters of 2 bytes make 16. The literal is split before
    // the 1 because \0 followed by 1 would be read as a single octal escape.
    const std::string utf16(
        "\xFF\xFE{\0\"\0a\0\"\0:\0"
        "1\0}\0",
        16);
    dir.Write("utf16.json", utf16);
    // The byte E9 sits at offset 13 counted from zero, the number the message must give. A quote
    // follows it where UTF-8 needs a continuation byte.
    dir.Write("latin1.json", "{\"name\": \"Caf\xE9\"}");
    std::filesystem::create_directory(dir.Path() / "folder.json");
    const std::pair<const char*, const char*> cases[] = {
        {"absent.json", "does not exist"},
        {"folder.json", "is a folder where a file should be"},
        {"broken.json", "invalid JSON"},
        {"utf16.json", "is UTF-16 text, not UTF-8"},
        {"latin1.json", "is not UTF-8 text (at byte 13)"},
    };
    for (const auto& [name, reason] : cases) {
        const auto file = dir.Path() / name;
        try {
            ParseJsonFile(file);
            // Unlike FAIL, this lets the remaining files be tried.
            ADD_FAILURE() << "parsed " << file;
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), file.string());
            // Only the beginning is compared, since the parser's own message may follow it.
            EXPECT_TRUE(e.Reason().starts_with(reason)) << e.what();
        }
    }
}

}  // namespace
}  // namespace kolibri
