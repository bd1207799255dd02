// Percent-escaping of the "d" value.
#include <gtest/gtest.h>

#include "backend/protocol/UrlEscape.h"

namespace Vantor {
namespace {

TEST(UrlEscapeTest, EscapesBase64PunctuationWithLowerCaseHex) {
    EXPECT_EQ(PercentEscape("ab+/cd=="), "ab%2b%2fcd%3d%3d");
}

TEST(UrlEscapeTest, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    EXPECT_EQ(PercentEscape("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(PercentEscape(" &?#%"), "%20%26%3f%23%25");
    // The explicit length of 4 keeps the leading zero byte, where a plain C string would end, and
    // each byte of a two-byte UTF-8 letter is escaped on its own.
    EXPECT_EQ(PercentEscape(std::string("\x00\xff\xc3\xa9", 4)), "%00%ff%c3%a9");
}

}  // namespace
}  // namespace Vantor
