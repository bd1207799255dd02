// The seeded generators: integer ranges exclude the upper bound, float ranges stay within their bounds, and
// one seed always gives one sequence, for the rules, the particles and the synthesizer's noise alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace {
// Checks the seeded generators in two ways: over many draws, that results keep to their bounds,
// and for fixed seeds, that the exact recorded values come out. Each test builds its own
// generators from literal seeds, so the tests share no state and a failing run repeats draw for
// draw. In the recorded tests the order of the calls is part of the expectation, because a draw
// depends on those made before it.
constexpr int DRAWS = 5000;
}

struct IntRangeCase {
    const char* name;
    int lo, hi;
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

// Comparing whole sets catches both kinds of error at once: a value that is never drawn and a
// value outside the range, the upper bound included. The widest case has 8 values, so 5000 draws
// give each about 625 chances to turn up.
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

// With the upper bound excluded, neither 5 to 5 nor 5 to 3 holds a value, so the result is defined
// as the lower bound.
TEST(Random, AnEmptyOrReversedIntegerRangeGivesTheLowerBound) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
}

// The width INT_MAX - INT_MIN is 4294967295, which does not fit in an int. Seeing both signs shows
// that the mapping handles such a width and does not collapse into one half.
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
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Range(-1.0f, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    // A uniform draw from a range 2 wide falls below -0.99 about once in 200, so 5000 draws should
    // give some 25 on each side.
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
    // The three blocks below draw from one generator in turn, so an added, removed or reordered
    // call shifts the expected values after it. Floats are compared exactly, not within a
    // tolerance.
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

// Particles and generated sounds depend on these exact draws: the effects and the sound files would change.
TEST(EffectRandom, ASeedGivesTheSameDrawsOnEveryBuild) {
    EffectRandom random(7);
    EXPECT_EQ(random.Next(), 7191089600892374487ull);
    EXPECT_EQ(random.Next(), 309689372594955804ull);
    EXPECT_EQ(random.Unit(), 0.900760651f);
    EXPECT_EQ(random.Unit(), 0.582930267f);
    EXPECT_EQ(random.Uniform(-2.0f, 3.0f), 0.262209415f);
    // The vector holds the range, x as the lower and y as the upper bound, here 1 to 4.
    EXPECT_EQ(random.Uniform(glm::vec2(1.0f, 4.0f)), 1.74829447f);
    EXPECT_EQ(random.Below(5), 3u);
    // A bound of zero gives 0. The 182 expected next also depends on whether this call uses up a
    // draw.
    EXPECT_EQ(random.Below(0), 0u);
    EXPECT_EQ(random.Below(1000), 182u);
}

TEST(NoiseRandom, ASeedGivesTheSameDrawsOnEveryBuild) {
    NoiseRandom noise(5);
    EXPECT_EQ(noise.Unit(), 0.813181579f);
    EXPECT_EQ(noise.Uniform(-3.0f, 3.0f), -2.26101303f);
    EXPECT_EQ(noise.Uniform(-1.0f, 1.0f), 0.887153983f);
    EXPECT_EQ(NoiseRandom(0).Unit(), 0.399919868f) << "a zero seed still makes noise";
}

// Unit excludes 1, unlike Random's Value above, which may return it.
TEST(Random, UniformStaysBelowItsUpperBound) {
    EffectRandom random(11);
    for (int i = 0; i < DRAWS; ++i) {
        const float u = random.Unit();
        ASSERT_TRUE(u >= 0.0f && u < 1.0f) << u;
        const std::uint64_t b = random.Below(7);
        ASSERT_LT(b, 7u);
    }
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndReseedingStartsItAgain) {
    // Mixes integer and float draws so both kinds must follow the same sequence. Integers below
    // 1000 survive the conversion to float and then double unchanged.
    auto draw = [](Random& r) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) out.push_back(i % 2 ? r.Range(0, 1000) : r.Range(0.0f, 1.0f));
        return out;
    };
    Random a(42), b(42), other(43);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    // By now a has made 50 draws, so the match shows that Seed discards the old position.
    a.Seed(42);
    EXPECT_EQ(draw(a), first);
}

}  // namespace kolibri::test
