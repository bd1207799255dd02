// Handles into the pool: live ones find their value, stale and empty ones find nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/SlotPool.h"

namespace kolibri::render {
namespace {

using Pool = SlotPool<std::string, struct TestTag>;

// Adds, removes and looks up strings in a fresh pool per test, checking that a failed lookup gives
// a null pointer and a failed removal gives false.
TEST(SlotPool, ALiveHandleFindsItsValue) {
    Pool pool;
    const Pool::HandleType a = pool.Add("a");
    const Pool::HandleType b = pool.Add("b");
    ASSERT_NE(pool.Get(a), nullptr);
    EXPECT_EQ(*pool.Get(a), "a");
    EXPECT_EQ(*pool.Get(b), "b");
    EXPECT_EQ(pool.Size(), 2u);
}

TEST(SlotPool, AHandleToARemovedValueMissesEvenAfterItsSlotIsReused) {
    Pool pool;
    const Pool::HandleType old = pool.Add("old");
    EXPECT_TRUE(pool.Remove(old));
    const Pool::HandleType reused = pool.Add("new");
    // The index alone cannot tell the two handles apart, so the rest of the handle has to.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_EQ(pool.Get(old), nullptr);
    // A stale handle must not remove the slot's new owner, which the next line confirms.
    EXPECT_FALSE(pool.Remove(old));
    EXPECT_EQ(*pool.Get(reused), "new");
}

TEST(SlotPool, EmptyAndOutOfRangeHandlesMiss) {
    Pool pool;
    pool.Add("x");
    EXPECT_EQ(pool.Get({}), nullptr);
    EXPECT_EQ(pool.Get({7, 1}), nullptr);
    EXPECT_FALSE(pool.Remove({}));
}

}  // namespace
}  // namespace kolibri::render
