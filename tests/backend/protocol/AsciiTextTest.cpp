// 7-bit reduction of text going into and coming out of the cipher.
#include <gtest/gtest.h>

#include "backend/protocol/AsciiText.h"

namespace Vantor {
namespace {

TEST(AsciiTextTest, TurnsEachNonAsciiCharacterIntoOneQuestionMark) {
    EXPECT_EQ(TextToAscii("plain {\"a\":1}"), "plain {\"a\":1}");
    EXPECT_EQ(TextToAscii("jos\xc3\xa9"), "jos?");
    EXPECT_EQ(TextToAscii("\xe2\x82\xac"
                          "5"),
              "?5");
    EXPECT_EQ(TextToAscii("\xf0\x9f\x98\x80!"), "?!");
}

TEST(AsciiTextTest, TurnsMalformedBytesIntoQuestionMarks) {
    EXPECT_EQ(TextToAscii("a\xff"
                          "b"),
              "a?b");
    EXPECT_EQ(TextToAscii("\xc3"), "?");            // truncated sequence
    EXPECT_EQ(TextToAscii("\xc0\xaf"), "??");       // overlong '/'
    EXPECT_EQ(TextToAscii("\xed\xa0\x80"), "???");  // encoded surrogate
}

TEST(AsciiTextTest, DecodedBytesAboveSevenBitsBecomeQuestionMarks) {
    EXPECT_EQ(BytesToAscii("jos\xc3\xa9"), "jos??");
    EXPECT_EQ(BytesToAscii(std::string("a\0b\x7f", 4)), std::string("a\0b\x7f", 4));
}

}  // namespace
}  // namespace Vantor
