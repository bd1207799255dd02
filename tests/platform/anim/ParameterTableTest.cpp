// Parameters by name: names of the same length or with a shared start are told apart, and an entry is added
// once.
#include <gtest/gtest.h>

#include "platform/anim/ParameterTable.h"

namespace kolibri::anim {
namespace {

TEST(ParameterTable, TellsNamesApartAndAddsEachOnce) {
    ParameterTable<int> table;
    for (const auto& [name, value] : {std::pair{"Hit", 1}, {"Hit right", 2}, {"Hix", 3}, {"", 4}}) {
        const auto [entry, added] = table.FindOrAdd(name, value);
        EXPECT_TRUE(added) << name;
        EXPECT_EQ(*entry, value);
    }
    for (const auto& [name, value] : {std::pair{"Hit", 1}, {"Hit right", 2}, {"Hix", 3}, {"", 4}}) {
        ASSERT_NE(table.Find(name), nullptr) << name;
        EXPECT_EQ(*table.Find(name), value) << name;
        const auto [entry, added] = table.FindOrAdd(name, 99);
        EXPECT_FALSE(added) << name;
        EXPECT_EQ(*entry, value) << "an existing entry keeps its value";
    }
    EXPECT_EQ(table.Find("Hit "), nullptr);
    EXPECT_EQ(table.Find("hit"), nullptr);
}

}  // namespace
}  // namespace kolibri::anim
