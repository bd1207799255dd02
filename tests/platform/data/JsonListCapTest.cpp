// Cutting a long list out of a JSON object before decoding: the first elements kept as written, the count of
// what the list held, every other member as it was, and nothing for a text that is not one JSON object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/data/JsonListCap.h"

namespace kolibri::test {
namespace {

using nlohmann::json;

struct CapCase {
    const char* name;
    std::string text;
    std::size_t keep;
    std::optional<json> kept;  // the capped object, read back; nothing when refused
    std::size_t listed;
};

class JsonListCapCases : public ::testing::TestWithParam<CapCase> {};

TEST_P(JsonListCapCases, KeepsTheFirstElementsAndCountsThemAll) {
    const CapCase& c = GetParam();
    const std::optional<CappedJson> capped = CapJsonList(c.text, "units", c.keep);
    ASSERT_EQ(capped.has_value(), c.kept.has_value());
    if (!capped) return;
    EXPECT_EQ(json::parse(capped->text), *c.kept);
    EXPECT_EQ(capped->listed, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonListCapCases,
    ::testing::Values(
        CapCase{"LongList", R"({"a": 1, "units": [{"n": 1}, {"n": 2}, {"n": 3}, {"n": 4}], "z": "last"})", 2,
                json::parse(R"({"a": 1, "units": [{"n": 1}, {"n": 2}], "z": "last"})"), 4},
        CapCase{"ShortList", R"({"units": [1, "two", [3], null]})", 8,
                json::parse(R"({"units": [1, "two", [3], null]})"), 4},
        CapCase{"EscapesAndNesting",
                R"({"k\"ey": {"units": [1, 2, 3]}, "units": [{"s": "a\nb\u00e9", "x": [1.5e3, true]}, {}]})",
                1,
                json::parse(
                    R"({"k\"ey": {"units": [1, 2, 3]}, "units": [{"s": "a\nb\u00e9", "x": [1.5e3, true]}]})"),
                2},
        CapCase{"NoList", R"({"success": "yes", "perDay": 3})", 2,
                json::parse(R"({"success": "yes", "perDay": 3})"), 0},
        CapCase{"ListThatIsNoArray", R"({"units": {"n": 1}})", 2, json::parse(R"({"units": {"n": 1}})"), 0},
        CapCase{"EmptyObject", "  {}  ", 2, json::object(), 0},
        CapCase{"NotAnObject", "[1, 2]", 2, std::nullopt, 0},
        CapCase{"NotJson", "units: admob", 2, std::nullopt, 0},
        CapCase{"MoreAfterTheObject", R"({"units": []} {"units": []})", 2, std::nullopt, 0},
        CapCase{"Unterminated", R"({"units": [{"n": 1}, {"n": 2})", 1, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolibri::test
