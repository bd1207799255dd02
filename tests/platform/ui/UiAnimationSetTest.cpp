// Reading UI animation files: entries, names of entries, bool sides, and clear errors for bad data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/data/DataError.h"
#include "platform/ui/UiAnimationSet.h"

namespace kolibri {

namespace {
// Parses short JSON texts held in memory under the made-up file name "fade.json", which error
// messages are expected to repeat. One good document is read back through the trigger, bool and
// initial lookups; a table of bad ones must each end in a DataError that names the file and the
// key. The texts have to be valid JSON themselves, since a syntax error would throw the JSON
// library's own exception before the set's parser runs.
UiAnimationSet Parse(const char* text) {
    return UiAnimationSet::Parse(nlohmann::json::parse(text), "fade.json");
}
}  // namespace

TEST(UiAnimationSet, ReadsEntriesNamesOfEntriesAndBothSidesOfABool) {
    const UiAnimationSet set = Parse(R"({"unscaledTime": true, "initial": "Hide",
        "on": {"Show": [{"property": "alpha", "to": 1, "duration": 0.5, "delay": 0.25, "ease": "outBack"},
                        {"property": "offset", "from": [0, 20], "to": [0, 0]}],
               "Hide": {"tweens": [{"property": "alpha", "to": 0}], "deactivate": true},
               "Again": "Show"},
        "bools": {"Open": {"true": "Show", "false": [{"property": "scale", "to": 0.5}]}}})");
    // Asserted, not just expected, because the next line dereferences the pointer.
    ASSERT_NE(set.Trigger("Show"), nullptr);
    const auto& show = set.Trigger("Show")->tweens;
    ASSERT_EQ(show.size(), 2u);
    // The offset tween is listed second but has no delay, while the alpha tween waits 0.25 s, so
    // sorting by start swaps them.
    EXPECT_EQ(show[0].property, UiProperty::Offset) << "tweens are kept in start order";
    EXPECT_EQ(show[0].from, glm::vec2(0, 20));
    EXPECT_EQ(show[1].timing.ease, Ease::OutBack);
    // The length counts the delay: 0.25 + 0.5 = 0.75 s for the alpha tween, which ends last.
    EXPECT_FLOAT_EQ(set.Trigger("Show")->Length(), 0.75f);
    EXPECT_TRUE(set.Trigger("Hide")->deactivate);
    // "Again" holds only the name of another entry, and looking it up yields the two tweens of
    // "Show".
    EXPECT_EQ(set.Trigger("Again")->tweens.size(), 2u);
    EXPECT_EQ(set.Bool("Open", true)->tweens.size(), 2u);
    EXPECT_EQ(set.Bool("Open", false)->tweens[0].property, UiProperty::Scale);
    ASSERT_NE(set.Initial(), nullptr);
    EXPECT_TRUE(set.UnscaledTime());
    // An unknown name gives null and no exception, so callers have to test the result before using
    // it.
    EXPECT_EQ(set.Trigger("Missing"), nullptr);
    EXPECT_EQ(set.Bool("Missing", true), nullptr);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits;
// the message is only a part of the full error text.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;
};

class BadUiAnimation : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadUiAnimation, IsADataErrorNamingTheFileAndTheKey) {
    // Caught by hand because the text matters as well as the type; any other exception leaves the
    // body and gtest counts it as a failure.
    try {
        Parse(GetParam().json);
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("fade.json: "), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

// Each row expects the full path to the bad key, with list positions counted from 0. A text tween
// needs "keys" where the others need "to", so its row complains about the keys. The last row
// includes the file name to show that a top-level key follows it directly.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadUiAnimation,
    ::testing::Values(
        BadCase{"UnknownEasing", R"({"on": {"Show": [{"property": "alpha", "to": 1, "ease": "outQaud"}]}})",
                "on.Show[0].ease: unknown easing \"outQaud\""},
        BadCase{"UnknownProperty", R"({"on": {"Show": [{"property": "colour", "to": 1}]}})",
                "on.Show[0].property: unknown property 'colour'"},
        BadCase{"MissingTarget", R"({"on": {"Show": [{"property": "alpha"}]}})", "on.Show[0].to: missing"},
        BadCase{"OffsetAsANumber", R"({"on": {"Show": [{"property": "offset", "to": 3}]}})",
                "on.Show[0].to: expected [x, y]"},
        BadCase{"NegativeDuration", R"({"on": {"Show": [{"property": "alpha", "to": 1, "duration": -1}]}})",
                "on.Show[0].duration: expected seconds"},
        BadCase{"TypoInATweenKey", R"({"on": {"Show": [{"property": "alpha", "to": 1, "dration": 1}]}})",
                "on.Show[0].dration: unknown field"},
        BadCase{"TextWithoutKeys", R"({"on": {"Go": [{"property": "text", "duration": 3}]}})",
                "on.Go[0].keys: expected a list of texts"},
        BadCase{"NameOfNoEntry", R"({"bools": {"Show": {"true": "Open"}}})",
                "bools.Show.true: names no entry of \"on\": 'Open'"},
        BadCase{"UnknownBoolSide", R"({"bools": {"Show": {"yes": []}}})", "bools.Show.yes: unknown field"},
        BadCase{"UnknownTopLevelKey", R"({"triggers": {}})", "fade.json: triggers: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace kolibri
