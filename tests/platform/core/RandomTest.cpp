// The seeded generator: integer ranges exclude the upper bound, float ranges stay within both bounds, and
// one seed always gives one sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace {
constexpr int DRAWS = 5000;
}

struct IntRangeCase {
    const char* name;
    int lo, hi;
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, DrawsEveryValueFromTheLowerBoundUpToButNotIncludingTheUpper) {
    const IntRangeCase& c = GetParam();
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < DRAWS; ++i) seen.insert(random.Range(c.lo, c.hi));
    std::set<int> expected;
    for (int v = c.lo; v < c.hi; ++v) expected.insert(v);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{"ZeroToThree", 0, 3},
                                           IntRangeCase{"AcrossZero", -2, 2},
                                           IntRangeCase{"SingleValue", 5, 6}, IntRangeCase{"Eight", 10, 18}),
                         CaseName());

TEST(Random, AnEmptyOrReversedIntegerRangeGivesTheLowerBound) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
}

TEST(Random, TheWidestIntegerRangeStaysInsideAndReachesBothHalves) {
    Random random(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesStayWithinBothBoundsAndComeCloseToEach) {
    Random random(3);
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Range(-1.0f, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f) << "a closed range of one point gives that point";
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    }
}

// Recorded traces and replays depend on these exact draws: a change of engine or of the range mapping shows
// here before it silently changes every seeded match.
TEST(Random, ASeedGivesTheSameDrawsOnEveryBuild) {
    Random random(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(random.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{15, 50, 78, 46, 21, 28}));
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(random.Range(-1.0f, 1.0f));
    EXPECT_EQ(floats, (std::vector<float>{0.665045977f, 0.801420927f, -0.485683858f, 0.435811371f}));
    std::vector<int> wide;
    for (int i = 0; i < 3; ++i) wide.push_back(random.Range(-1000000, 1000000));
    EXPECT_EQ(wide, (std::vector<int>{299646, -313935, -760657}));
    EXPECT_EQ(random.Value(), 0.308528721f);

    Random other(123456789);
    EXPECT_EQ(other.Range(0, 3), 0);
    EXPECT_EQ(other.Value(), 0.266885698f);
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndReseedingStartsItAgain) {
    auto draw = [](Random& r) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) out.push_back(i % 2 ? r.Range(0, 1000) : r.Range(0.0f, 1.0f));
        return out;
    };
    Random a(42), b(42), other(43);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    a.Seed(42);
    EXPECT_EQ(draw(a), first);
}

}  // namespace kolibri::test
