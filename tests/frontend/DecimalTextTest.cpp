// Numbers as the menu shows, logs and reads them.
#include <gtest/gtest.h>

#include <limits>

#include "frontend/DecimalText.h"

namespace kolibri::test {

TEST(DecimalText, ShowsTheShortestDecimalThatReadsBack) {
    // Negative zero shows no sign, and 123456.5 needs seven digits, so a fixed six would lose its
    // half.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},     {-0.0f, "0"},    {0.5f, "0.5"}, {1.0f, "1"},      {37.5f, "37.5"},
        {100.0f, "100"}, {-28.0f, "-28"}, {0.1f, "0.1"}, {1e-7f, "1e-07"}, {123456.5f, "123456.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ShortestDecimal(value), text) << value;
    EXPECT_EQ(PointText({28.0f, -0.5f}), "(28, -0.5)");
}

TEST(DecimalText, ReadsOnlyWholeFiniteNumbers) {
    // An empty optional means the text is refused. Blanks around the number and one leading sign
    // are accepted, while 1e999 overflows to no finite float and "4 apples" has text left over
    // after the number.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"4", 4.0f},  {" 2.5 ", 2.5f}, {"+1", 1.0f},     {"-3", -3.0f},   {"1e2", 100.0f},
        {"", {}},     {"   ", {}},     {"4 apples", {}}, {"nan", {}},     {"-inf", {}},
        {"inf", {}},  {"1e999", {}},   {"+-4", {}},      {"--4", {}},     {"0x10", {}},
        {"four", {}}, {".5", 0.5f},    {"3.", 3.0f},     {"\t7\t", 7.0f},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << '"' << text << '"';
}

}  // namespace kolibri::test
