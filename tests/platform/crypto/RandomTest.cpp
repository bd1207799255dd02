// Random tokens: alphabet, length and that two draws differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/crypto/Random.h"

namespace kolibri::crypto {
namespace {

// Draws random values and checks properties of the results, since the values themselves cannot be
// known in advance.
TEST(RandomTest, AlphanumericTokensHaveTheAskedLengthAndOnlyLettersAndDigits) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{14}, std::size_t{500}}) {
        const std::string token = RandomAlphanumeric(length);
        EXPECT_EQ(token.size(), length);
        // The cast is needed because isalnum is undefined for negative char values. Length 0
        // passes, as all_of holds for an empty range.
        EXPECT_TRUE(std::all_of(token.begin(), token.end(),
                                [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    }
}

TEST(RandomTest, TwoDrawsDiffer) {
    EXPECT_NE(RandomBytes(16), RandomBytes(16));
    EXPECT_NE(RandomAlphanumeric(14), RandomAlphanumeric(14));
}

}  // namespace
}  // namespace kolibri::crypto
