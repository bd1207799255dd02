// Handles into a slot map: live ones find their value, stale and empty ones find nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SlotMap.h"

namespace kolibri {
namespace {

// Checks that a handle finds its value while that value lives and misses afterwards. A handle
// pairs a slot index with a generation, which tells apart the values that use one slot in turn.
struct TestId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};
using Pool = SlotMap<std::string, TestId>;

TEST(SlotMap, ALiveHandleFindsItsValue) {
    Pool pool;
    const TestId a = pool.Insert("a");
    const TestId b = pool.Insert("b");
    ASSERT_NE(pool.Find(a), nullptr);
    EXPECT_EQ(*pool.Find(a), "a");
    EXPECT_EQ(*pool.Find(b), "b");
    EXPECT_EQ(pool.Size(), 2u);
}

TEST(SlotMap, AHandleToARemovedValueMissesEvenAfterItsSlotIsReused) {
    Pool pool;
    const TestId old = pool.Insert("old");
    EXPECT_TRUE(pool.Remove(old));
    const TestId reused = pool.Insert("new");
    // The same index shows that the slot really was reused, so just the generation can make the
    // old handle miss.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_EQ(pool.Find(old), nullptr);
    EXPECT_FALSE(pool.Remove(old));
    EXPECT_EQ(*pool.Find(reused), "new");
}

TEST(SlotMap, EmptyAndOutOfRangeHandlesMiss) {
    Pool pool;
    pool.Insert("x");
    // The default handle has generation 0 and must miss even though the pool holds a value.
    EXPECT_EQ(pool.Find({}), nullptr);
    EXPECT_EQ(pool.Find({7, 1}), nullptr);
    EXPECT_FALSE(pool.Remove({}));
}

}  // namespace
}  // namespace kolibri
