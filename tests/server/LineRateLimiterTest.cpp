// The backend's log lines through the rate limiter: a burst passes, then lines are held back and counted
// until the bucket refills.
#include <gtest/gtest.h>

#include "LineRateLimiter.h"

namespace kolibri::devbackend {
namespace {

using namespace std::chrono_literals;

TEST(LineRateLimiterTest, LetsABurstThroughThenHoldsBackAndSaysHowManyOnceItRefills) {
    LineRateLimiter limiter({.linesPerSecond = 2, .burstLines = 3});
    const LineRateLimiter::Clock::time_point start{};
    std::vector<std::string> written;
    for (int i = 0; i < 6; ++i) {
        for (std::string& line : limiter.Admit("line " + std::to_string(i), start)) written.push_back(line);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"line 0", "line 1", "line 2"}));
    // Half a second brings one line's worth back.
    EXPECT_EQ(limiter.Admit("later", start + 500ms),
              (std::vector<std::string>{"(3 log lines held back)", "later"}));
    EXPECT_TRUE(limiter.Admit("too soon", start + 600ms).empty());
    // A long pause refills no more than the burst.
    int passed = 0;
    for (int i = 0; i < 10; ++i) passed += limiter.Admit("x", start + 1h).empty() ? 0 : 1;
    EXPECT_EQ(passed, 3);
}

}  // namespace
}  // namespace kolibri::devbackend
