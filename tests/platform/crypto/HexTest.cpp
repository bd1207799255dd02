// Hex codec for settings values.
#include <gtest/gtest.h>

#include "platform/crypto/Hex.h"

namespace kolibri::crypto {
namespace {

// Checks the hex codec in both directions on short fixed inputs, with malformed text expected to
// come back as nullopt.
TEST(HexTest, WritesLowerCaseAndReadsBothCases) {
    // The explicit length 4 keeps the leading zero byte, which would otherwise end the string at
    // once.
    EXPECT_EQ(HexEncode(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
    EXPECT_EQ(HexDecode("000FA0ff"), std::string("\x00\x0f\xa0\xff", 4));
    EXPECT_EQ(HexDecode(""), "");
}

TEST(HexTest, RejectsOddLengthAndNonHexCharacters) {
    EXPECT_EQ(HexDecode("abc"), std::nullopt);
    EXPECT_EQ(HexDecode("0g"), std::nullopt);
    EXPECT_EQ(HexDecode("0 "), std::nullopt);
}

}  // namespace
}  // namespace kolibri::crypto
