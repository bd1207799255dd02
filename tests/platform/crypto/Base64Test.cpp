// Base64 codec: the RFC 4648 vectors, binary round trips and the strict rejections.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Base64.h"

namespace kolibri::crypto {
namespace {

struct Vector {
    std::string plain;
    std::string encoded;
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const Vector vectors[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
    for (const Vector& v : vectors) {
        EXPECT_EQ(Base64Encode(v.plain), v.encoded) << v.plain;
        EXPECT_EQ(Base64Decode(v.encoded), v.plain) << v.encoded;
    }
}

TEST(Base64Test, UsesPlusAndSlashAndRoundTripsEveryByteValue) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) {
        allBytes += static_cast<char>(i);
    }
    const std::string encoded = Base64Encode(allBytes);
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    EXPECT_EQ(Base64Decode(encoded), allBytes);
    EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
}

TEST(Base64Test, RejectsTextThatNoEncoderWouldWrite) {
    const char* const invalid[] = {
        "Zg",         // missing padding
        "Zg=",        // short padding
        "Z===",       // too much padding
        "====",       // padding only
        "Zg==Zg==",   // padding inside
        "Zm9v\n",     // white space
        " Zm9v",      // leading space
        "Zm-v",       // URL-safe alphabet
        "Zm_v",       // URL-safe alphabet
        "Zh==",       // non-zero bits under the padding
        "Zm9=",       // non-zero bits under the padding
        "Zm9v%2b==",  // still escaped
    };
    for (const char* text : invalid) {
        EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace kolibri::crypto
