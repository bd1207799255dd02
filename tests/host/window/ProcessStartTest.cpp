// The process's start as the kernel recorded it: before anything this test does, and not long before.
#include <gtest/gtest.h>

#include "platform/host/window/ProcessStart.h"

namespace kolibri::app {
namespace {

TEST(ProcessStart, ComesBeforeMainAndWithinThisProcesssLife) {
    const auto before = std::chrono::steady_clock::now();
    const auto start = ProcessStart();
    // Where the kernel's record cannot be read the answer is now, after `before`: that is the fault caught.
    EXPECT_LT(start, before);
    EXPECT_LT(before - start, std::chrono::minutes(10));
    // Read again it names the same moment, to the kernel's tick.
    const auto again = ProcessStart();
    EXPECT_LT(std::chrono::abs(again - start), std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace kolibri::app
