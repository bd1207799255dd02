// Easing curves at their key times and the tween clock's delay and duration.
#include <gtest/gtest.h>

#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace kolibri {

namespace {
// Checks easing curves as plain functions of progress, then the clock that turns elapsed time into
// progress. A table pairs each name and curve with a known value, so one row covers both the
// evaluation and the name lookup. The Tween tests push one object forward with Advance and read it
// between the calls, so what they expect rests on the sum of all time advanced so far.
constexpr float TOLERANCE = 1e-4f;
}

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    float expected;
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, MapsProgressToTheCurvesValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, TOLERANCE);
    EXPECT_EQ(EaseByName(c.name), c.ease);
}

// The values can be worked by hand: inOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it
// is 1 - 0.125 = 0.875. The two back curves mirror each other, so their values at 0.5 add up to 1.
// Both punch rows fit sin(3 * pi * t) * (1 - t), which gives 1 * 5/6 at t = 1/6.
INSTANTIATE_TEST_SUITE_P(KeyTimes, Easing,
                         ::testing::Values(EaseCase{"linear", Ease::Linear, 0.25f, 0.25f},
                                           EaseCase{"inQuad", Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{"outQuad", Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{"inOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{"inOutQuad", Ease::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{"inOutSine", Ease::InOutSine, 0.5f, 0.5f},
                                           EaseCase{"inOutSine", Ease::InOutSine, 0.25f, 0.1464466f},
                                           EaseCase{"outBack", Ease::OutBack, 0.5f, 1.0876975f},
                                           EaseCase{"inBack", Ease::InBack, 0.5f, -0.0876975f},
                                           EaseCase{"punch", Ease::Punch, 0.5f, -0.5f},
                                           EaseCase{"punch", Ease::Punch, 1.0f / 6.0f, 0.8333333f}));

TEST(Easing, EveryCurveStartsAtZeroAndAllButPunchEndAtOne) {
    for (const Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack,
                         Ease::OutBack, Ease::InOutSine, Ease::Punch}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, TOLERANCE);
        EXPECT_NEAR(Evaluate(e, 1.0f), e == Ease::Punch ? 0.0f : 1.0f, TOLERANCE) << "punch settles back";
        // Compared with the curve's own value at 1, not with 1, so that the check also holds for
        // punch, which ends at 0.
        EXPECT_NEAR(Evaluate(e, 2.0f), Evaluate(e, 1.0f), TOLERANCE) << "progress past the end holds the end";
    }
}

TEST(Easing, OutBackOvershootsBeforeItSettles) {
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.05f);
}

TEST(Easing, UnknownNamesAreRefused) {
    EXPECT_FALSE(EaseByName("outQaud").has_value());
    EXPECT_FALSE(EaseByName("").has_value());
    EXPECT_NE(EaseNames().find("outBack"), std::string::npos);
}

TEST(TweenClock, WaitsOutItsDelayThenRunsItsDuration) {
    Tween t{0.5f, 1.0f, Ease::Linear};
    t.Advance(0.25);
    EXPECT_FALSE(t.Started());
    EXPECT_FLOAT_EQ(t.Between(10.0f, 20.0f), 10.0f);
    // The total is now 1.0 s; taking off the 0.5 s delay leaves half of the duration, hence 15
    // between 10 and 20.
    t.Advance(0.75);
    EXPECT_TRUE(t.Started());
    EXPECT_FALSE(t.Finished());
    EXPECT_FLOAT_EQ(t.Between(10.0f, 20.0f), 15.0f);
    // The total of 2.0 s is past the end at 1.5 s, so the value must hold at 20 and not run on to
    // 25.
    t.Advance(1.0);
    EXPECT_TRUE(t.Finished());
    EXPECT_FLOAT_EQ(t.Between(10.0f, 20.0f), 20.0f);
}

TEST(TweenClock, AZeroDurationJumpsToTheEndOnceItsDelayIsOver) {
    Tween t{0.2f, 0.0f, Ease::OutQuad};
    // With no duration to divide by, progress must still read 0 for as long as the delay lasts.
    EXPECT_FLOAT_EQ(t.Progress(), 0.0f);
    t.Advance(0.2);
    EXPECT_FLOAT_EQ(t.Progress(), 1.0f);
    EXPECT_TRUE(t.Finished());
}

}  // namespace kolibri
